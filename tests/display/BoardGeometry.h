#pragma once

#include <string>
#include <vector>

// Where the board's tiles belong on the screen, written out from the layout rule so that the
// tests do not take the program's own table on trust.
inline constexpr int kTileCount = 42;
inline constexpr int kTileSize = 60;

// Where the control window's frame stands: (350, 350) dialog units. Its client area is 320 x 90
// dialog units.
inline constexpr int kControlLeft = 525;
inline constexpr int kControlTop = 569;
inline constexpr int kControlWidth = 480;
inline constexpr int kControlHeight = 146;
// The About box's client area: 235 x 55 dialog units.
inline constexpr int kAboutWidth = 353;
inline constexpr int kAboutHeight = 89;

struct TileSquare {
    int x = 0;
    int y = 0;
    bool operator==(const TileSquare&) const = default;
};

TileSquare SquareOfTile(int k);
// A place of the layout on a desktop scaled by the factor, in the screen's pixels. A size is the
// difference of its two edges, each from its unscaled place, so that neighbours share theirs.
int OnScreen(int v, double scale);
// The run-time class name of tile k, which its X window carries as WM_WINDOW_ROLE.
std::string RoleOfTile(int k);
// For each of the 33 squares, the tile that lies on top after a placement: the higher index.
std::vector<int> TopTilesOfSquares();
