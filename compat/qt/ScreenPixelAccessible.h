#pragma once

#include <QAccessibleWidget>

// A widget as a screen reader and a magnifier meet it, with its extents in the screen's pixels.
// Qt's AT-SPI bridge hands on the widget's place in Qt's scaled coordinates, which on a scaled
// desktop differ from what the screen shows by the scale.
class ScreenPixelAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QRect rect() const override;
};
