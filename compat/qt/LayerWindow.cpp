#include "LayerWindow.h"

#include "CWnd.h"
#include "LayerNotification.h"
#include "ServerPictures.h"
#include "WindowSystem.h"
#include "X11Connection.h"
#include "X11Properties.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <utility>

LayerWindow::LayerWindow(HWND hWnd, Qt::WindowFlags flags, ServerPictures* pictures)
    : QWidget(nullptr, flags), m_hWnd(hWnd), m_pictures(pictures) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (m_pictures != nullptr)
        setAttribute(Qt::WA_PaintOnScreen);
}

LayerWindow::~LayerWindow() = default;

void LayerWindow::showEvent(QShowEvent*) {
    m_mapPending = true;
}

void LayerWindow::paintEvent(QPaintEvent*) {
    WindowRecord* r = WindowSystem::Instance().Record(m_hWnd);
    if (r == nullptr)
        return;
    // The first paint after a show follows the window manager's handling of the map. One that
    // saw an owned window map without taking the keyboard may have marked it as demanding
    // attention (icewm then lists it on its taskbar); the layer activates what it means to.
    if (std::exchange(m_mapPending, false) && r->owner != nullptr)
        WithdrawAttentionDemand(this);
    const qreal ratio = devicePixelRatioF();
    if (m_pictures != nullptr) {
        // The server has painted what is exposed. A surface painted for another scale shows
        // until the layer has painted it anew for this one.
        if (r->deviceScale != ratio)
            WindowSystem::Instance().SetDeviceScale(m_hWnd, ratio);
        return;
    }
    QPainter painter(this);
    // Shown before the layer has delivered its first paint: the dialog face, not leftovers.
    const PixelImage& surface = *r->surface;
    if (surface.empty()) {
        painter.fillRect(rect(), QColor::fromRgb(kDialogFaceColour));
        return;
    }
    QImage image(reinterpret_cast<const uchar*>(surface.pixels.data()), surface.width,
                 surface.height, surface.width * 4, QImage::Format_RGB32);
    // The surface is painted at the screen's pixels and shown pixel for pixel. One painted for
    // another scale (the window went to another screen) is shown scaled, smoothly, until the
    // layer has painted it anew for this one.
    image.setDevicePixelRatio(r->deviceScale);
    const bool otherScale = r->deviceScale != ratio;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, otherScale);
    painter.drawImage(QPointF(0, 0), image);
    // Only once it is drawn: the new scale lets the surface go, and the image shows its pixels.
    if (otherScale)
        WindowSystem::Instance().SetDeviceScale(m_hWnd, ratio);
}

// A paint that changed nothing sends nothing: the control window is painted anew at every press
// and activation, the same each time.
void LayerWindow::ShowSurface() {
    WindowRecord* r = WindowSystem::Instance().Record(m_hWnd);
    if (r == nullptr)
        return;
    if (m_pictures == nullptr) {
        if (*r->surface != m_shownSurface) {
            m_shownSurface = *r->surface;
            update();
        }
        return;
    }
    if (r->surface->empty() || (m_picture != nullptr && m_picture->Shows(r->surface)))
        return;
    m_pictures->Retire(std::exchange(m_picture, m_pictures->PictureOf(r->surface)));
    // A window not made yet takes its picture as it is made (event()), where it is placed.
    if (internalWinId() != 0)
        ShowOnServer();
}

bool LayerWindow::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange && m_pictures != nullptr && internalWinId() != 0)
        ShowOnServer();
    return QWidget::event(event);
}

void LayerWindow::ShowOnServer() {
    xcb_connection_t* connection = X11Connection();
    const auto window = static_cast<xcb_window_t>(internalWinId());
    if (m_picture != nullptr) {
        const std::uint32_t pixmap = m_picture->Pixmap();
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap);
    } else {
        const std::uint32_t face = kDialogFaceColour;
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &face);
    }
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
}

// Qt reports no change of a window's title to screen readers, and these texts are not Qt's own
// properties, so the events are sent here.
void LayerWindow::SetSpokenTexts(const QString& name, const QString& description) {
    if (name != m_spokenName) {
        m_spokenName = name;
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (description != m_spokenDescription) {
        m_spokenDescription = description;
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void LayerWindow::Announce(const QString& text) {
    if (m_notification == nullptr)
        m_notification = std::make_unique<LayerNotification>();
    m_notification->Say(text);
}
