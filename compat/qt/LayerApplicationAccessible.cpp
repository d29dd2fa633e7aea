/*
 * Appends the notifications to Qt's own list of the application's children. The three overrides
 * share one numbering: with 2 windows and 1 notification, childCount is 3, child(2) is the
 * notification and indexOfChild gives 2 for it. The list is gathered anew at each call, so an
 * index holds only while the windows and their notifications stay the same.
 */
#include "LayerApplicationAccessible.h"

#include "LayerNotification.h"
#include "LayerWindow.h"

#include <QApplication>
#include <algorithm>
#include <vector>

namespace {

std::vector<LayerNotification*> Notifications() {
    std::vector<LayerNotification*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* layer = dynamic_cast<LayerWindow*>(widget))
            if (LayerNotification* notification = layer->Notification())
                found.push_back(notification);
    return found;
}

} // namespace

int LayerApplicationAccessible::childCount() const {
    return QAccessibleApplication::childCount() + static_cast<int>(Notifications().size());
}

QAccessibleInterface* LayerApplicationAccessible::child(int index) const {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows)
        return QAccessibleApplication::child(index);
    const std::vector<LayerNotification*> notifications = Notifications();
    // Smaller indexes have returned above, so the difference is never negative and the cast cannot
    // wrap.
    const auto k = static_cast<std::size_t>(index - windows);
    return k < notifications.size() ? QAccessible::queryAccessibleInterface(notifications[k])
                                    : nullptr;
}

int LayerApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<LayerNotification*> notifications = Notifications();
    // Compared by the object behind the interface; what is not a notification is left to Qt.
    const auto at = std::find(notifications.begin(), notifications.end(), child->object());
    if (at == notifications.end())
        return QAccessibleApplication::indexOfChild(child);
    return QAccessibleApplication::childCount() + static_cast<int>(at - notifications.begin());
}
