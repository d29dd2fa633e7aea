#include "ScreenPixelAccessible.h"

#include <QScreen>
#include <QWidget>
#include <cmath>

QRect ScreenPixelAccessible::rect() const {
    const QRect scaled = QAccessibleWidget::rect();
    const qreal ratio = widget()->devicePixelRatioF();
    const QScreen* screen = widget()->screen();
    if (ratio == 1 || screen == nullptr || !scaled.isValid())
        return scaled;
    // Qt keeps each screen's corner where it is and scales from there; each edge is scaled on
    // its own, so that neighbouring widgets still meet.
    const QPoint corner = screen->geometry().topLeft();
    const auto toScreen = [ratio](int origin, int v) {
        return origin + static_cast<int>(std::lround((v - origin) * ratio));
    };
    const int left = toScreen(corner.x(), scaled.left());
    const int top = toScreen(corner.y(), scaled.top());
    const int right = toScreen(corner.x(), scaled.left() + scaled.width());
    const int bottom = toScreen(corner.y(), scaled.top() + scaled.height());
    return QRect(left, top, right - left, bottom - top);
}
