#pragma once

#include "ScreenPixelAccessible.h"

class LayerWindow;

// What a screen reader reads of a layer window: the role the program gave it (or a dialog for a
// captioned dialog), the name and description it set, and "not showing" where another window
// covers it wholly, since what the screen shows there is the other window.
class LayerAccessible : public ScreenPixelAccessible {
public:
    explicit LayerAccessible(LayerWindow* window);

    // The factory Qt asks for every object's interface: the application, layer windows, their
    // buttons and notifications.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

private:
    LayerWindow* Window() const;
};
