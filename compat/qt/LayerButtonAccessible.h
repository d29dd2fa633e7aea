#pragma once

#include "ScreenPixelAccessible.h"

class QAbstractButton;

// A button of a layer window as a screen reader meets it: named by its text without the mnemonic
// mark, with its Alt key, and pressed at once by its action, as the platform's click message
// does. Qt's own buttons play a 100 ms press animation first, which a screen reader's user would
// wait through on every press.
class LayerButtonAccessible : public ScreenPixelAccessible {
public:
    explicit LayerButtonAccessible(QAbstractButton* button);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* Button() const;
};
