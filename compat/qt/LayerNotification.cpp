#include "LayerNotification.h"

#include <utility>

LayerNotification::LayerNotification() {
    Tell(QAccessible::ObjectCreated);
}

LayerNotification::~LayerNotification() {
    Tell(QAccessible::ObjectDestroyed);
}

void LayerNotification::Tell(QAccessible::Event change) {
    QAccessibleEvent event(this, change);
    QAccessible::updateAccessibility(&event);
}

void LayerNotification::Say(const QString& text) {
    if (std::exchange(m_showing, false))
        Tell(QAccessible::ObjectHide);
    m_text = text;
    Tell(QAccessible::NameChanged);
    m_showing = true;
    Tell(QAccessible::ObjectShow);
}
