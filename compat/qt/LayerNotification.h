#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

// The notification through which a layer window has a screen reader say a text. It has no face:
// a reader meets it as an object of role notification among the application's children, beside
// the windows, and speaks its name when it becomes showing, whether or not it has the focus, so
// each new text hides and shows it again. Not under the window that announces: Orca says a
// notification inside a dialog after the dialog's name and description, and the control
// window's description holds the very words the notification says.
class LayerNotification : public QObject {
public:
    ~LayerNotification() override;

    const QString& Text() const { return m_text; }
    bool Showing() const { return m_showing; }
    void Say(const QString& text);

private:
    void Tell(QAccessible::Event change);

    QString m_text;
    bool m_showing = false;
};
