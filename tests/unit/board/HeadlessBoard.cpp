/*
 * Builds a board out of window records and reads its state back as plain values, which a test can
 * take before and after an action and compare. The control window is created first because every
 * tile names it as owner, and the events of this setup are cleared at the end. Handles become tile
 * numbers wherever stacking or activity is reported, so expected values can be written as numbers.
 */
#include "HeadlessBoard.h"

#include "board/BoardLayout.h"

#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <string>

HeadlessBoard::HeadlessBoard() {
    WindowSystem& system = WindowSystem::Instance();
    WindowRecord control;
    control.windowClass = "#32770";
    control.rect = CRect(525, 568, 1005, 714);
    control.visible = true;
    system.Create(&m_control, control);
    backend.Label(m_control.m_hWnd, "control");
    system.Activate(m_control.m_hWnd);
    // Made from the last to the first, so that tile 0 starts on top and only the placement can
    // bring the board's stacking order about.
    for (std::size_t k = m_tileObjects.size(); k-- > 0;) {
        // Hidden and away from their squares, as tiles are before the first placement.
        WindowRecord tile;
        tile.windowClass = "#32770";
        tile.owner = m_control.m_hWnd;
        tile.rect = CRect(0, 0, 40, 40);
        system.Create(&m_tileObjects[k], tile);
        backend.Label(m_tileObjects[k].m_hWnd, std::to_string(k));
        m_tiles[k] = &m_tileObjects[k];
    }
    backend.ClearEvents();
}

int HeadlessBoard::TileNumber(HWND hWnd) const {
    // Tested before the search, so that no window at all gives -2 and is not mixed up with the -1
    // below.
    if (hWnd == nullptr)
        return -2;
    for (std::size_t k = 0; k < m_tileObjects.size(); ++k)
        if (m_tileObjects[k].m_hWnd == hWnd)
            return static_cast<int>(k);
    // Whatever is not a tile counts as the control window.
    return -1;
}

TileWindowState HeadlessBoard::Windows() const {
    TileWindowState state;
    for (std::size_t k = 0; k < m_tileObjects.size(); ++k) {
        const HWND hWnd = m_tileObjects[k].m_hWnd;
        state.rects[k] = hWnd->rect;
        state.visible[k] = hWnd->visible;
        state.invalid[k] = hWnd->invalid;
    }
    for (HWND hWnd : WindowSystem::Instance().TopLevelWindows())
        state.stackingTopFirst.push_back(TileNumber(hWnd));
    state.active = TileNumber(WindowSystem::Instance().ActiveWindow());
    return state;
}

SlotState HeadlessBoard::SlotsNow() const {
    SlotState state;
    for (std::size_t k = 0; k < m_slots.size(); ++k) {
        state.names[k] = m_slots[k].m_strBitmap;
        // The handle is kept and not the pixels, so two equal states mean that each slot still
        // holds the same bitmap, not merely one that looks alike.
        state.bitmaps[k] = m_slots[k].m_bmpLetter.GetSafeHandle();
    }
    return state;
}

void HeadlessBoard::NameAllSlots(const char* name) {
    for (BoardSlot& slot : m_slots)
        slot.m_strBitmap = name;
}

void ExpectBoardPlaced(const HeadlessBoard& board, const char* file, int line) {
    SCOPED_TRACE(testing::Message() << "board checked at " << file << ":" << line);
    const TileWindowState state = board.Windows();
    std::vector<int> stacking;
    for (int k = 0; k < kTileCount; ++k) {
        const CPoint p = TileTopLeft(k);
        // A tile at 100,100 must have the rectangle 100,100 to 160,160.
        EXPECT_EQ(state.rects[std::size_t(k)], CRect(p.x, p.y, p.x + 60, p.y + 60)) << "tile " << k;
        EXPECT_TRUE(state.visible[std::size_t(k)]) << "tile " << k;
        // Each tile goes in front of the ones before it, which gives 41, 40 ... 0; the control
        // window's -1 is then added at the bottom.
        stacking.insert(stacking.begin(), k);
    }
    stacking.push_back(-1);
    EXPECT_EQ(state.stackingTopFirst, stacking);
    EXPECT_EQ(state.active, 41);
}
