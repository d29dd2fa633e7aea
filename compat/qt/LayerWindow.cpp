#include "LayerWindow.h"

#include "CWnd.h"
#include "LayerNotification.h"
#include "WindowSystem.h"
#include "X11Properties.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <utility>

LayerWindow::LayerWindow(HWND hWnd, Qt::WindowFlags flags) : QWidget(nullptr, flags), m_hWnd(hWnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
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
    QPainter painter(this);
    // Shown before the layer has delivered its first paint: the dialog face, not leftovers.
    if (r->surface.empty()) {
        painter.fillRect(rect(), QColor::fromRgb(kDialogFaceColour));
        return;
    }
    QImage image(reinterpret_cast<const uchar*>(r->surface.pixels.data()), r->surface.width,
                 r->surface.height, r->surface.width * 4, QImage::Format_RGB32);
    // The surface is painted at the screen's pixels and shown pixel for pixel. One painted for
    // another scale (the window went to another screen) is shown scaled, smoothly, until the
    // layer has painted it anew for this one.
    image.setDevicePixelRatio(r->deviceScale);
    const qreal ratio = devicePixelRatioF();
    const bool otherScale = r->deviceScale != ratio;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, otherScale);
    painter.drawImage(QPointF(0, 0), image);
    // Only once it is drawn: the new scale lets the surface go, and the image shows its pixels.
    if (otherScale)
        WindowSystem::Instance().SetDeviceScale(m_hWnd, ratio);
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
