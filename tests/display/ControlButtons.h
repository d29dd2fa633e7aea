#pragma once

#include "X11Display.h"

#include <optional>

// Where the control window's buttons lie: their boxes in dialog units, from its template.
struct ButtonBox {
    int x, y, width, height;
};
inline constexpr ButtonBox kUpdateScreenButton{29, 21, 192, 43};
inline constexpr ButtonBox kExitButton{243, 47, 57, 16};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// A point on a button of the control window where the window stands now: in the middle, or the
// given number of pixels in from the button's left edge; on a desktop scaled by the given
// factor, its pixels too.
ScreenPoint PointOnButton(const XWindowState& control, const ButtonBox& button,
                          std::optional<int> fromLeft = std::nullopt, double scale = 1);
