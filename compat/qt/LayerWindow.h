#pragma once

#include "WinTypes.h"

#include <QWidget>
#include <memory>

class LayerNotification;

// The on-screen face of one top-level layer window: it shows the surface the layer painted, and
// keeps what a screen reader reads of it, telling the reader when that changes. A request to
// close it never reaches it: the layer takes it (QtWindowBackend's event filter).
class LayerWindow : public QWidget {
public:
    LayerWindow(HWND hWnd, Qt::WindowFlags flags);
    ~LayerWindow() override;

    HWND Handle() const { return m_hWnd; }

    const QString& SpokenName() const { return m_spokenName; }
    const QString& SpokenDescription() const { return m_spokenDescription; }
    void SetSpokenTexts(const QString& name, const QString& description);
    // Has a screen reader say the text now, through this window's notification.
    void Announce(const QString& text);
    LayerNotification* Notification() const { return m_notification.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The picture is the layer's surface, the same with the keyboard or without, so a focus
    // change repaints nothing. Qt's repaint on it lands as the window manager moves the focus,
    // and mutter on X11 now and then left the tile just activated showing its old picture.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    HWND m_hWnd;
    bool m_mapPending = false; // shown, and not yet painted since
    QString m_spokenName;
    QString m_spokenDescription;
    // Made at the first announcement; goes while this is still a LayerWindow, which the
    // application's interface asks for its notifications as the bridge hears of the end.
    std::unique_ptr<LayerNotification> m_notification;
};
