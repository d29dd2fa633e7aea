#pragma once

#include "CBitmap.h"
#include "CString.h"

#include <span>

class CWnd;

// The board has one slot and one letter tile per letter of its six seven-letter words.
inline constexpr int kTileCount = 42;

// What letter tile k shows: a bare picture-file name and the picture loaded from it. The two are
// not kept in step: a failed load leaves the new name beside the previous picture.
struct BoardSlot {
    CString m_strBitmap;
    CBitmap m_bmpLetter;
};

using BoardSlots = std::span<BoardSlot, kTileCount>;
// Tile k's window paints slot k; the board only places and shows the windows.
using TileWindows = std::span<CWnd* const, kTileCount>;
