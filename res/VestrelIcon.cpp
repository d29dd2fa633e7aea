/*
 * Paints the icon in code: square tiles with a darker rim on a transparent ground, at one size or
 * as a set of three.
 */
#include "res/VestrelIcon.h"

namespace {

// A 7 x 7 lattice: three rows and three columns of tiles, like the board.
bool IsLatticeCell(int row, int col) {
    return row % 2 == 1 || col % 2 == 1;
}

} // namespace

PixelImage PaintVestrelIcon(int size) {
    constexpr std::uint32_t kTile = 0xFFF4E3B5u;
    constexpr std::uint32_t kEdge = 0xFF6B4A1Cu;
    PixelImage image(size, size, 0x00000000u);
    const int cell = size / 7;
    // Centres the lattice in what the division leaves over: size 32 gives cell 4, a 28-pixel
    // lattice and offset 2.
    const int offset = (size - cell * 7) / 2;
    for (int y = 0; y < cell * 7; ++y)
        for (int x = 0; x < cell * 7; ++x) {
            const int row = y / cell, col = x / cell;
            if (!IsLatticeCell(row, col))
                continue;
            // With cell 2, as at size 16, each tile pixel counts as edge.
            const bool edge =
                x % cell == 0 || y % cell == 0 || x % cell == cell - 1 || y % cell == cell - 1;
            image.at(x + offset, y + offset) = edge ? kEdge : kTile;
        }
    return image;
}

std::vector<PixelImage> MakeVestrelIcon() {
    return {PaintVestrelIcon(16), PaintVestrelIcon(32), PaintVestrelIcon(48)};
}
