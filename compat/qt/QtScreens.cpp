/*
 * Copies Qt's current screens into a plain value, which goes stale when a screen changes and must
 * then be built again.
 */
#include "QtScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// QRect::right() is left + width - 1, so the far edges are summed: left 0, width 1920 gives 1920,
// not 1919.
CRect ToCRect(const QRect& r) {
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace

ScreenArrangement ArrangementOfQtScreens() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<MonitorArea> monitors;
    std::size_t primaryIndex = 0;
    for (const QScreen* screen : screens) {
        // Before the push, size() is this screen's index; without a match it stays 0.
        if (screen == primary)
            primaryIndex = monitors.size();
        monitors.push_back({ToCRect(screen->geometry()), ToCRect(screen->availableGeometry())});
    }
    return ScreenArrangement(std::move(monitors), primaryIndex);
}
