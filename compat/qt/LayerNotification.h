#pragma once

#include <QWidget>

// A notification inside a layer window: an empty, unseen child that a screen reader meets as an
// object of role notification. Screen readers speak such an object's name when it becomes
// showing, whether or not it has the focus, so each new text hides and shows it again.
class LayerNotification : public QWidget {
public:
    explicit LayerNotification(QWidget* parent);

    void Say(const QString& text);
};
