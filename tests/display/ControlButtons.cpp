#include "ControlButtons.h"

namespace {

// Dialog units to pixels with the dialog font's base units, 6 by 13, rounded as MulDiv rounds.
int DuToPxX(int du) {
    return (du * 6 + 2) / 4;
}
int DuToPxY(int du) {
    return (du * 13 + 4) / 8;
}

} // namespace

ScreenPoint PointOnButton(const XWindowState& control, const ButtonBox& button,
                          std::optional<int> fromLeft) {
    return {control.x + DuToPxX(button.x) + fromLeft.value_or(DuToPxX(button.width) / 2),
            control.y + DuToPxY(button.y) + DuToPxY(button.height) / 2};
}
