/*
 * Reads the notification anew at each query, so a reader reacting to an event gets the text and
 * visibility of that moment.
 */
#include "LayerNotificationAccessible.h"

#include "LayerNotification.h"

#include <QCoreApplication>

LayerNotificationAccessible::LayerNotificationAccessible(LayerNotification* notification)
    : QAccessibleObject(notification) {}

const LayerNotification* LayerNotificationAccessible::Notification() const {
    return static_cast<const LayerNotification*>(object());
}

QAccessibleInterface* LayerNotificationAccessible::parent() const {
    // Named outright, because the notification is created without a QObject parent.
    return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
}

QString LayerNotificationAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? Notification()->Text() : QString();
}

QAccessible::State LayerNotificationAccessible::state() const {
    QAccessible::State s;
    // Invisible before the first text, and again while Say swaps one text for the next.
    s.invisible = !Notification()->Showing();
    return s;
}
