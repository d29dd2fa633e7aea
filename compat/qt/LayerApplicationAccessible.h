#pragma once

#include <QAccessibleObject>

// The application as a screen reader meets it: Qt's, with the layer windows' notifications as
// children after the windows.
class LayerApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};
