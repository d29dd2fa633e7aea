#pragma once

#include <QWidget>
#include <vector>

// The X server's stacking order of the given windows, top first, as far as it can be read: under
// a window manager from its list of the windows it manages in stacking order
// (_NET_CLIENT_LIST_STACKING), where windows stand in frames of its own; without one from the
// root window's children. Windows it does not list (not yet taken on by the window manager) are
// left out, and so is everything under a manager that keeps no such list. One round trip, two
// without a window manager. Empty off X11.
std::vector<WId> ScreenStackingTopFirst(const std::vector<WId>& windows);
