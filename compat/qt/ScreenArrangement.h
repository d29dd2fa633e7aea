#pragma once

#include "CRect.h"

#include <cstddef>
#include <vector>

// One monitor on the screen: its rectangle, and the part of it that is left to windows once the
// window manager's panels and docks are taken off (the whole monitor where it publishes none).
struct MonitorArea {
    CRect bounds;
    CRect workArea;
};

// The monitors as the window system has them, and the arithmetic between the program's screen
// coordinates and the X screen's. The program measures from the primary monitor's top-left, as
// the platform it was written for does, while X measures from the root window's; so the program's
// places are moved by the primary's origin on their way out and back on their way in. A dialog
// the layer places is kept wholly inside the work area of its monitor, as the platform's dialog
// manager keeps it.
class ScreenArrangement {
public:
    // No monitors: the root's origin, and nothing to keep a window inside.
    ScreenArrangement() = default;
    ScreenArrangement(std::vector<MonitorArea> monitors, std::size_t primary);

    CPoint PrimaryOrigin() const { return m_origin; }
    CRect ToScreen(const CRect& program) const;
    CRect FromScreen(const CRect& screen) const;

    // Where a window's outer rectangle (frame included) is to go so that it lies wholly inside
    // the work area of the monitor that holds most of it, or of the nearest monitor: moved left
    // and up until its right and bottom edges are inside, then right and down until its left and
    // top edges are, so that a window larger than the work area keeps its top-left corner inside.
    CRect KeptInWorkArea(const CRect& outer) const;
    // The same into the primary monitor's work area: for a window left on no monitor.
    CRect KeptInPrimaryWorkArea(const CRect& outer) const;
    // Whether any part of the rectangle shows on a monitor.
    bool OnAnyMonitor(const CRect& outer) const;

private:
    const MonitorArea* Holding(const CRect& outer) const;

    std::vector<MonitorArea> m_monitors;
    std::size_t m_primary = 0;
    CPoint m_origin;
};
