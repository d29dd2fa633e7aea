#pragma once

#include "board/BoardSlot.h"

#include "CRect.h"
#include "WinTypes.h"

#include <array>

// Where the 42 letter tiles stand. Tile k is letter k % 7 of word k / 7; words 0 to 2 are the
// rows, top to bottom, and words 3 to 5 the columns, left to right. The one number k also picks
// the tile's slot, window class, dialog template and grid-file byte, so all of them live here.

inline constexpr int kWordCount = 6;
inline constexpr int kWordLength = 7;
inline constexpr int kHorizontalWordCount = 3;
inline constexpr int kTileSize = 60;
// A grid-file line is a word and a two-byte line end.
inline constexpr int kGridLineLength = 9;
inline constexpr UINT kFirstTileTemplateId = 129;
inline constexpr int kCrossingCount = 9;

constexpr int TileWord(int k) {
    return k / kWordLength;
}
constexpr int TileCell(int k) {
    return k % kWordLength;
}
constexpr bool IsHorizontalWord(int w) {
    return w < kHorizontalWordCount;
}

// The top-left corner of tile k in screen pixels. Rows lie 120 pixels apart starting at y 100,
// columns 120 pixels apart starting at x 160, so every second letter of a word is a crossing.
constexpr CPoint TileTopLeft(int k) {
    const int w = TileWord(k);
    const int i = TileCell(k);
    if (IsHorizontalWord(w))
        return {100 + kTileSize * i, 100 + 2 * kTileSize * w};
    return {160 + 2 * kTileSize * (w - kHorizontalWordCount), 40 + kTileSize * i};
}

// The byte of the grid file that holds tile k's letter. Line ends are skipped by position only.
constexpr int TileGridOffset(int k) {
    return kGridLineLength * TileWord(k) + TileCell(k);
}

constexpr UINT TileTemplateId(int k) {
    return kFirstTileTemplateId + static_cast<UINT>(k);
}

// "CPaiA" and two letters counting k in tens and units from 'a': "CPaiAaa" for tile 0.
constexpr std::array<char, 8> TileClassName(int k) {
    return {
        'C', 'P', 'a', 'i', 'A', static_cast<char>('a' + k / 10), static_cast<char>('a' + k % 10),
        '\0'};
}

// A square shared by a row and a column. The column's tile is placed later, so it lies on top
// and its letter is the one seen.
struct Crossing {
    int horizontalTile;
    int verticalTile;
    CPoint square;
};

// Row w and column v (3 to 5) cross at letter 2 (v - 3) + 1 of the row and 2 w + 1 of the column.
constexpr std::array<Crossing, kCrossingCount> MakeCrossings() {
    std::array<Crossing, kCrossingCount> crossings{};
    int n = 0;
    for (int w = 0; w < kHorizontalWordCount; ++w) {
        for (int v = kHorizontalWordCount; v < kWordCount; ++v) {
            const int horizontal = kWordLength * w + 2 * (v - kHorizontalWordCount) + 1;
            crossings[static_cast<std::size_t>(n++)] = {horizontal, kWordLength * v + 2 * w + 1,
                                                        TileTopLeft(horizontal)};
        }
    }
    return crossings;
}

inline constexpr std::array<Crossing, kCrossingCount> kCrossings = MakeCrossings();
