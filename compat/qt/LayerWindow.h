#pragma once

#include "PixelImage.h"
#include "WinTypes.h"

#include <QWidget>
#include <memory>

class LayerNotification;
class ServerPicture;
class ServerPictures;

// The on-screen face of one top-level layer window: it shows the surface the layer painted, and
// keeps what a screen reader reads of it, telling the reader when that changes. A request to
// close it never reaches it: the layer takes it (QtWindowBackend's event filter).
//
// Given the server's pictures, the window is nothing but its surface (a letter tile): the X
// server holds the picture and paints the window from it at every expose, and Qt's backing
// store, which would send the whole picture again at each repaint, is left out. Otherwise Qt
// paints the surface, and the child controls over it.
class LayerWindow : public QWidget {
public:
    LayerWindow(HWND hWnd, Qt::WindowFlags flags, ServerPictures* pictures = nullptr);
    ~LayerWindow() override;

    HWND Handle() const { return m_hWnd; }
    // The layer has painted the surface anew.
    void ShowSurface();

    const QString& SpokenName() const { return m_spokenName; }
    const QString& SpokenDescription() const { return m_spokenDescription; }
    void SetSpokenTexts(const QString& name, const QString& description);
    // Has a screen reader say the text now, through this window's notification.
    void Announce(const QString& text);
    LayerNotification* Notification() const { return m_notification.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Painted by the server: Qt has nothing to paint with.
    QPaintEngine* paintEngine() const override { return nullptr; }
    // The picture is the layer's surface, the same with the keyboard or without, so a focus
    // change repaints nothing. Qt's repaint on it lands as the window manager moves the focus,
    // and mutter on X11 now and then left the tile just activated showing its old picture.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    // The window's background: the picture where there is one, else the dialog face.
    void ShowOnServer();

    HWND m_hWnd;
    ServerPictures* m_pictures;
    std::shared_ptr<const ServerPicture> m_picture; // as the server shows it
    PixelImage m_shownSurface;                      // as Qt last painted it
    bool m_mapPending = false;                      // shown, and not yet painted since
    QString m_spokenName;
    QString m_spokenDescription;
    // Made at the first announcement; goes while this is still a LayerWindow, which the
    // application's interface asks for its notifications as the bridge hears of the end.
    std::unique_ptr<LayerNotification> m_notification;
};
