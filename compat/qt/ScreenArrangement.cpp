/*
 * Shifts rectangles between two coordinate systems by the primary monitor's corner, and slides a
 * window's rectangle into a work area without resizing it. The constructor fixes that corner once,
 * and the queries after it only read. Keeping a window inside takes two steps: Holding picks the
 * monitor from the full bounds, then KeptInside moves the rectangle within that monitor's work
 * area.
 */
#include "ScreenArrangement.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

CRect Moved(const CRect& r, int dx, int dy) {
    return CRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// Both sides are tested before multiplying: rectangles 50 apart on both axes give -50 times -50,
// which would pass for an overlap of 2500.
long long OverlapArea(const CRect& a, const CRect& b) {
    const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The square of the gap between two rectangles that share no pixel.
long long GapSquared(const CRect& a, const CRect& b) {
    // At most one difference per axis is positive; the 0 stands where the rectangles overlap on
    // that axis.
    const long long dx = std::max({0, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// The order decides which edge wins. With an area from 0 to 1000, a window from 900 to 2100 first
// moves to -200..1000, then to 0..1200, so its right side sticks out.
CRect KeptInside(const CRect& outer, const CRect& area) {
    CRect r = outer;
    if (r.right > area.right)
        r = Moved(r, area.right - r.right, 0);
    if (r.bottom > area.bottom)
        r = Moved(r, 0, area.bottom - r.bottom);
    if (r.left < area.left)
        r = Moved(r, area.left - r.left, 0);
    if (r.top < area.top)
        r = Moved(r, 0, area.top - r.top);
    return r;
}

} // namespace

ScreenArrangement::ScreenArrangement(std::vector<MonitorArea> monitors, std::size_t primary)
    : m_monitors(std::move(monitors)), m_primary(primary) {
    // An index past the list, as with an empty one, leaves the default origin.
    if (m_primary < m_monitors.size())
        m_origin = CPoint{m_monitors[m_primary].bounds.left, m_monitors[m_primary].bounds.top};
}

CRect ScreenArrangement::ToScreen(const CRect& program) const {
    return Moved(program, m_origin.x, m_origin.y);
}

CRect ScreenArrangement::FromScreen(const CRect& screen) const {
    return Moved(screen, -m_origin.x, -m_origin.y);
}

const MonitorArea* ScreenArrangement::Holding(const CRect& outer) const {
    const MonitorArea* most = nullptr;
    long long mostArea = 0;
    for (const MonitorArea& monitor : m_monitors)
        if (const long long area = OverlapArea(outer, monitor.bounds); area > mostArea) {
            most = &monitor;
            mostArea = area;
        }
    // Strict comparisons give a tie to the monitor listed first. The result is null only for an
    // empty list, and points into m_monitors.
    if (most != nullptr)
        return most;
    long long nearestGap = std::numeric_limits<long long>::max();
    for (const MonitorArea& monitor : m_monitors)
        if (const long long gap = GapSquared(outer, monitor.bounds); gap < nearestGap) {
            most = &monitor;
            nearestGap = gap;
        }
    return most;
}

CRect ScreenArrangement::KeptInWorkArea(const CRect& outer) const {
    const MonitorArea* monitor = Holding(outer);
    return monitor != nullptr ? KeptInside(outer, monitor->workArea) : outer;
}

CRect ScreenArrangement::KeptInPrimaryWorkArea(const CRect& outer) const {
    return m_primary < m_monitors.size() ? KeptInside(outer, m_monitors[m_primary].workArea)
                                         : outer;
}

bool ScreenArrangement::OnAnyMonitor(const CRect& outer) const {
    return std::any_of(m_monitors.begin(), m_monitors.end(), [&](const MonitorArea& monitor) {
        return OverlapArea(outer, monitor.bounds) > 0;
    });
}
