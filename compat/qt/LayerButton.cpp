#include "LayerButton.h"

#include <QMouseEvent>

namespace {

// Qt repaints a button the moment the mouse presses or releases it, before it reports the click.
// Held back, that repaint comes in the event loop's next pass instead: the click's own work
// (Update Screen repaints the whole board) reaches the screen first, and the button shows its
// new state a moment after.
class RepaintAfterwards {
public:
    explicit RepaintAfterwards(QWidget* widget)
        : m_widget(widget), m_held(widget->updatesEnabled()) {
        if (m_held)
            m_widget->setUpdatesEnabled(false);
    }
    RepaintAfterwards(const RepaintAfterwards&) = delete;
    RepaintAfterwards& operator=(const RepaintAfterwards&) = delete;
    // Enabling updates again schedules the repaint.
    ~RepaintAfterwards() {
        if (m_held)
            m_widget->setUpdatesEnabled(true);
    }

private:
    QWidget* m_widget;
    bool m_held;
};

} // namespace

void LayerButton::mousePressEvent(QMouseEvent* event) {
    const RepaintAfterwards repaint(this);
    QPushButton::mousePressEvent(event);
    m_heldByMouse = isDown() && event->button() == Qt::LeftButton;
}

void LayerButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_heldByMouse = false;
    const RepaintAfterwards repaint(this);
    QPushButton::mouseReleaseEvent(event);
}

void LayerButton::focusOutEvent(QFocusEvent* event) {
    const bool held = m_heldByMouse && isDown();
    QPushButton::focusOutEvent(event);
    if (held)
        setDown(true);
}
