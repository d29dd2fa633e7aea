#include "LayerNotification.h"

#include <utility>

LayerNotification::~LayerNotification() {
    Tell(QAccessible::ObjectDestroyed);
}

void LayerNotification::Tell(QAccessible::Event change) {
    QAccessibleEvent event(this, change);
    QAccessible::updateAccessibility(&event);
}

void LayerNotification::Say(const QString& text) {
    // Readers hear of it at its first text, once it is its window's, where the application's
    // interface finds it; from then on it shows, and each new text hides it first.
    Tell(std::exchange(m_showing, false) ? QAccessible::ObjectHide : QAccessible::ObjectCreated);
    m_text = text;
    Tell(QAccessible::NameChanged);
    m_showing = true;
    Tell(QAccessible::ObjectShow);
}
