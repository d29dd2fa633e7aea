#include "ControlButtons.h"

#include "BoardGeometry.h"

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
                          std::optional<int> fromLeft, double scale) {
    const int x = DuToPxX(button.x) + fromLeft.value_or(DuToPxX(button.width) / 2);
    const int y = DuToPxY(button.y) + DuToPxY(button.height) / 2;
    return {control.x + OnScreen(x, scale), control.y + OnScreen(y, scale)};
}
