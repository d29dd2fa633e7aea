#include "TileLook.h"

#include "BoardGeometry.h"

#include <algorithm>
#include <cstdio>

namespace {

// Formatted in one piece: GCC 12 at -O3 takes "(" + std::to_string(...) for an overlapping copy
// and warns (-Wrestrict) where there is none.
std::string PixelText(int x, int y, std::uint32_t rgb) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) is #%06X", x, y, rgb);
    return text;
}

std::string SquareMismatch(const ScreenImage& screen, int x, int y, const TileLook& look) {
    int wrong = 0;
    std::string first;
    for (int dy = 0; dy < kTileSize; ++dy)
        for (int dx = 0; dx < kTileSize; ++dx) {
            const std::uint32_t seen = screen.At(x + dx, y + dy);
            if (look.accepts(dx, dy, seen))
                continue;
            if (wrong++ == 0)
                first = PixelText(dx, dy, seen);
        }
    if (wrong == 0)
        return {};
    return "square (" + std::to_string(x) + ", " + std::to_string(y) + ") should show " +
           look.name + " but " + std::to_string(wrong) + " of its pixels differ, first " + first;
}

} // namespace

TileLook SolidLook(std::uint32_t rgb, const std::string& name) {
    return {name, [rgb](int, int, std::uint32_t seen) { return seen == rgb; }};
}

TileLook NearestScaledLook(int width, int height,
                           const std::function<std::uint32_t(int x, int y)>& source,
                           const std::string& name) {
    // The source columns (rows) that tile column (row) d covers: [d * size / 60, ceil((d + 1)
    // * size / 60)).
    auto covered = [](int d, int size) {
        const int first = d * size / kTileSize;
        const int end = std::max(first + 1, ((d + 1) * size + kTileSize - 1) / kTileSize);
        return std::pair{first, std::min(end, size)};
    };
    return {name, [=](int dx, int dy, std::uint32_t seen) {
                const auto [x0, x1] = covered(dx, width);
                const auto [y0, y1] = covered(dy, height);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        if (source(x, y) == seen)
                            return true;
                return false;
            }};
}

std::string BoardMismatch(const ScreenImage& board, const std::vector<TileLook>& looks) {
    std::string report;
    int squares = 0;
    for (int k : TopTilesOfSquares()) {
        const TileSquare square = SquareOfTile(k);
        const std::string mismatch =
            SquareMismatch(board, square.x, square.y, looks[static_cast<std::size_t>(k)]);
        if (mismatch.empty())
            continue;
        if (++squares <= 5)
            report += "\n  tile " + std::to_string(k) + ": " + mismatch;
    }
    if (squares > 5)
        report += "\n  and " + std::to_string(squares - 5) + " more squares";
    return report;
}
