#pragma once

#include "board/BoardSlot.h"

#include "support/window/RecordingBackend.h"

#include "CWnd.h"

#include <array>
#include <functional>
#include <vector>

// The control window of a headless board. Tests hook the data exchange that the refresh cycle
// runs between reading the grid file and naming the slots.
class TestControlWindow : public CWnd {
public:
    std::function<void()> onDataExchange;
    void DoDataExchange(CDataExchange*) override {
        if (onDataExchange)
            onDataExchange();
    }
};

// What a test can see of the window side of the board at one moment.
struct TileWindowState {
    std::array<CRect, kTileCount> rects;
    std::array<bool, kTileCount> visible{};
    std::array<bool, kTileCount> invalid{};
    std::vector<int> stackingTopFirst; // tile numbers, -1 for the control window
    int active = -2;                   // tile number, -1 for the control window, -2 for none
    friend bool operator==(const TileWindowState&, const TileWindowState&) = default;
};

// What a test can see of the slots: each name and the bitmap each slot holds.
struct SlotState {
    std::array<CString, kTileCount> names;
    std::array<HGDIOBJ, kTileCount> bitmaps{};
    friend bool operator==(const SlotState&, const SlotState&) = default;
};

// The board as the control window holds it, with no display: a control window, 42 hidden tile
// windows owned by it, and the 42 slots. A recording backend per board gives a clean window
// system and shows the message boxes.
class HeadlessBoard {
public:
    HeadlessBoard();

    BoardSlots Slots() { return m_slots; }
    TileWindows Tiles() const { return m_tiles; }
    TestControlWindow& Control() { return m_control; }
    HWND TileHandle(int k) const { return m_tileObjects[static_cast<std::size_t>(k)].m_hWnd; }

    TileWindowState Windows() const;
    SlotState SlotsNow() const;
    // Names every slot like the start board does, without loading anything.
    void NameAllSlots(const char* name);

    RecordingBackend backend;

private:
    int TileNumber(HWND hWnd) const;

    TestControlWindow m_control;
    std::array<CWnd, kTileCount> m_tileObjects;
    std::array<CWnd*, kTileCount> m_tiles{};
    std::array<BoardSlot, kTileCount> m_slots;
};

// Every tile on its square at 60 by 60 and visible, stacked 41 over 40 ... over 0 over the
// control window, tile 41 active. Reports the caller's line.
void ExpectBoardPlaced(const HeadlessBoard& board, const char* file, int line);
#define EXPECT_BOARD_PLACED(board) ExpectBoardPlaced(board, __FILE__, __LINE__)
