/*
 * Judges captured pixels against looks and puts the differences into words for a failure message.
 * A look supplies a test per pixel, SquareMismatch runs it over one tile's square, and the two
 * functions at the end gather the results for a whole board or for separate tile pictures. An
 * empty string means a match all the way up. Where shadows are allowed, a pixel that fails its
 * look's test gets a second chance as a shade of one of the look's listed colours.
 */
#include "TileLook.h"

#include "BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Formatted in one piece: GCC 12 at -O3 takes "(" + std::to_string(...) for an overlapping copy
// and warns (-Wrestrict) where there is none.
std::string PixelText(int x, int y, std::uint32_t rgb) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) is #%06X", x, y, rgb);
    return text;
}

int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// A shadow blends black over a colour: every channel shrinks by one factor, here at most to a
// third, give or take the compositor's rounding. Letters' colours differ in their proportions
// far more, so no letter is a shade of another.
bool IsShadeOf(std::uint32_t seen, std::uint32_t colour) {
    // The factor is taken from the brightest channels, where rounding weighs least. For 0xE02020
    // seen as 0x701010 it is 112 / 224, so the other channels are expected at 32 * 112 / 224 = 16.
    const int brightest = std::max({Channel(colour, 16), Channel(colour, 8), Channel(colour, 0)});
    const int seenBrightest = std::max({Channel(seen, 16), Channel(seen, 8), Channel(seen, 0)});
    // Black has no channel to measure a factor by, and dividing by it would fail below, so it has
    // no shades here.
    if (brightest == 0 || seenBrightest * 3 < brightest)
        return false;
    for (int shift : {16, 8, 0}) {
        const double expected = Channel(colour, shift) * seenBrightest / double(brightest);
        if (std::abs(Channel(seen, shift) - expected) > 4.0)
            return false;
    }
    return true;
}

bool Accepts(const TileLook& look, int dx, int dy, std::uint32_t seen, Shadows shadows) {
    if (look.accepts(dx, dy, seen))
        return true;
    // The unshaded colour must also be accepted at this very pixel, so a shade of a colour that
    // belongs elsewhere in the look is still refused. A look that lists no colours gains nothing
    // from allowed shadows.
    return shadows == Shadows::Allowed &&
           std::any_of(look.colours.begin(), look.colours.end(), [&](std::uint32_t colour) {
               return IsShadeOf(seen, colour) && look.accepts(dx, dy, colour);
           });
}

// The corner (x, y) is in the image's own coordinates, and the whole square must lie inside the
// image, or At throws. The first differing pixel is reported relative to the square, counting row
// by row.
std::string SquareMismatch(const ScreenImage& screen, int x, int y, const TileLook& look,
                           Shadows shadows) {
    int wrong = 0;
    std::string first;
    for (int dy = 0; dy < kTileSize; ++dy)
        for (int dx = 0; dx < kTileSize; ++dx) {
            const std::uint32_t seen = screen.At(x + dx, y + dy);
            if (Accepts(look, dx, dy, seen, shadows))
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

bool ShowsColour(std::uint32_t seen, std::uint32_t colour, Shadows shadows) {
    return seen == colour || (shadows == Shadows::Allowed && IsShadeOf(seen, colour));
}

TileLook SolidLook(std::uint32_t rgb, const std::string& name) {
    // The colour is listed as well as tested, so that Accepts can recognise its shades.
    return {name, [rgb](int, int, std::uint32_t seen) { return seen == rgb; }, {rgb}};
}

TileLook NearestScaledLook(int width, int height,
                           const std::function<std::uint32_t(int x, int y)>& source,
                           const std::string& name) {
    // The source columns (rows) that tile column (row) d covers: [d * size / 60, ceil((d + 1)
    // * size / 60)).
    auto covered = [](int d, int size) {
        // For a source 100 wide, tile column 1 starts at 100 / 60 = 1 and ends before (200 + 59) /
        // 60 = 4, so columns 1, 2 and 3 count, including those covered only in part.
        const int first = d * size / kTileSize;
        const int end = std::max(first + 1, ((d + 1) * size + kTileSize - 1) / kTileSize);
        return std::pair{first, std::min(end, size)};
    };
    // The lambda captures copies of the source function and the sizes, because the look outlives
    // this call. No colours are listed, so such a look is judged exactly even where shadows are
    // allowed.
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

std::string BoardMismatch(const ScreenImage& board, const std::vector<TileLook>& looks,
                          Shadows shadows) {
    std::string report;
    int squares = 0;
    for (int k : TopTilesOfSquares()) {
        const TileSquare square = SquareOfTile(k);
        // Looks are indexed by tile number, not by position among the visible squares, so the
        // vector needs an entry for each tile that can be on top.
        const std::string mismatch =
            SquareMismatch(board, square.x, square.y, looks[static_cast<std::size_t>(k)], shadows);
        if (mismatch.empty())
            continue;
        // Every wrong square is counted but only five are described: with eight wrong, the report
        // ends with "and 3 more squares".
        if (++squares <= 5)
            report += "\n  tile " + std::to_string(k) + ": " + mismatch;
    }
    if (squares > 5)
        report += "\n  and " + std::to_string(squares - 5) + " more squares";
    return report;
}

std::string TilePicturesMismatch(const std::vector<std::optional<ScreenImage>>& pictures,
                                 const std::vector<TileLook>& looks) {
    std::string report;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const std::optional<ScreenImage>& picture = pictures[k];
        // An unreadable picture counts as a mismatch rather than being skipped. A readable one is
        // compared from its own corner, so where the tile stood does not matter.
        const std::string mismatch = !picture
                                         ? "its picture cannot be read"
                                         : SquareMismatch(*picture, picture->Left(), picture->Top(),
                                                          looks[k], Shadows::Refused);
        if (!mismatch.empty())
            report += "\n  tile " + std::to_string(k) + ": " + mismatch;
    }
    return report;
}
