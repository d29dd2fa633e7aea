#include "LayerButton.h"

#include <QMouseEvent>

void LayerButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    m_heldByMouse = isDown() && event->button() == Qt::LeftButton;
}

void LayerButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_heldByMouse = false;
    QPushButton::mouseReleaseEvent(event);
}

void LayerButton::focusOutEvent(QFocusEvent* event) {
    const bool held = m_heldByMouse && isDown();
    QPushButton::focusOutEvent(event);
    if (held)
        setDown(true);
}
