/*
 * Chooses the accessible interface for an object and answers a screen reader's questions about
 * layer windows. Role and state are looked up in the window system at each query, so nothing here
 * needs refreshing when a window changes; where the layer has no answer of its own, Qt's is given.
 */
#include "LayerAccessible.h"

#include "LayerApplicationAccessible.h"
#include "LayerButtonAccessible.h"
#include "LayerNotification.h"
#include "LayerNotificationAccessible.h"
#include "LayerWindow.h"
#include "WindowMessages.h"
#include "WindowSystem.h"

#include <QCoreApplication>
#include <QPushButton>

LayerAccessible::LayerAccessible(LayerWindow* window) : ScreenPixelAccessible(window) {}

QAccessibleInterface* LayerAccessible::Create(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<LayerWindow*>(object))
        return new LayerAccessible(window);
    // Buttons in windows that are not layer windows, such as Qt's own dialogs, fall through to the
    // null below, which leaves them to Qt.
    if (auto* button = qobject_cast<QPushButton*>(object);
        button != nullptr && dynamic_cast<LayerWindow*>(button->window()) != nullptr)
        return new LayerButtonAccessible(button);
    if (auto* notification = dynamic_cast<LayerNotification*>(object))
        return new LayerNotificationAccessible(notification);
    if (object == QCoreApplication::instance())
        return new LayerApplicationAccessible;
    return nullptr;
}

LayerWindow* LayerAccessible::Window() const {
    // The cast holds because the constructor takes nothing but a LayerWindow.
    return static_cast<LayerWindow*>(widget());
}

QAccessible::Role LayerAccessible::role() const {
    const WindowRecord* r = WindowSystem::Instance().Record(Window()->Handle());
    if (r == nullptr)
        return QAccessibleWidget::role();
    if (r->accessibleRole == AccessibleRole::StaticText)
        return QAccessible::StaticText;
    // WS_CAPTION is made of several bits, so all must be set; a plain border shares one of them
    // and makes no dialog.
    if ((r->style & WS_CAPTION) == WS_CAPTION)
        return QAccessible::Dialog;
    return QAccessibleWidget::role();
}

QAccessible::State LayerAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (WindowSystem::Instance().IsCovered(Window()->Handle()))
        s.offscreen = true;
    return s;
}

QString LayerAccessible::text(QAccessible::Text t) const {
    // An empty spoken name falls back to Qt's name, but an empty description is returned as it is.
    if (t == QAccessible::Name && !Window()->SpokenName().isEmpty())
        return Window()->SpokenName();
    if (t == QAccessible::Description)
        return Window()->SpokenDescription();
    return QAccessibleWidget::text(t);
}
