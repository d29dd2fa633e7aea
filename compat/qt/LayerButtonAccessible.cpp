/*
 * Derives a button's spoken name and key from its text: "&Update" is read as "Update", with the
 * key its mnemonic gives. The press action is put before Qt's own actions and calls click()
 * directly.
 */
#include "LayerButtonAccessible.h"

#include <QAbstractButton>
#include <QKeySequence>

LayerButtonAccessible::LayerButtonAccessible(QAbstractButton* button)
    : ScreenPixelAccessible(button, QAccessible::PushButton) {}

QAbstractButton* LayerButtonAccessible::Button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString LayerButtonAccessible::text(QAccessible::Text t) const {
    // A name set on the widget goes before the text. The mark is removed from a copy, so the
    // button keeps its mnemonic.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return QString(Button()->text()).remove(QLatin1Char('&'));
    if (t == QAccessible::Accelerator) {
        const QKeySequence key = QKeySequence::mnemonic(Button()->text());
        return key.toString(QKeySequence::NativeText);
    }
    return QAccessibleWidget::text(t);
}

QStringList LayerButtonAccessible::actionNames() const {
    if (!Button()->isEnabled())
        return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void LayerButtonAccessible::doAction(const QString& actionName) {
    // Checked again here, since the button may have been disabled after its actions were listed;
    // Qt then handles the request.
    if (actionName == pressAction() && Button()->isEnabled())
        Button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList LayerButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction())
        return {text(QAccessible::Accelerator)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
