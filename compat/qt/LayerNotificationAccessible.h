#pragma once

#include <QAccessibleObject>

class LayerNotification;

// What a screen reader reads of a layer window's notification: its text as its name, showing
// while it says it, a child of the application.
class LayerNotificationAccessible : public QAccessibleObject {
public:
    explicit LayerNotificationAccessible(LayerNotification* notification);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    const LayerNotification* Notification() const;
};
