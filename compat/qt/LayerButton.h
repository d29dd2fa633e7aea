#pragma once

#include <QPushButton>

// A dialog's push button that finishes a click the mouse began on it even when the keyboard
// focus leaves it in between. The layer's own activations reach Qt later than the input that
// follows them: a second quick click on Update Screen can be pressed just before the focus
// change from the first press (tile 41 taking the keyboard) arrives, and Qt's button would then
// forget it was pressed and ignore the release. On the original platform activation is
// immediate, so such a click always counts.
class LayerButton : public QPushButton {
public:
    LayerButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_heldByMouse = false;
};
