/*
 * Runs the pass that repaints, places and shows the tiles on a board without a real display, then
 * checks where the tiles ended up. Snapshots from Windows() compare whole states, the backend's
 * event log shows the order of the calls, and the window system's list gives the stacking. That
 * order matters because two tiles share the same square at each crossing, and the one raised later
 * covers the other.
 */
#include "board/BoardLayout.h"
#include "board/TilePlacement.h"

#include "HeadlessBoard.h"

#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TilePlacement, PutsEveryTileOnItsSquareInStackingOrder) {
    HeadlessBoard board;
    RepaintPlaceAndShowTiles(board.Tiles());
    EXPECT_BOARD_PLACED(board);
    for (int k = 0; k < kTileCount; ++k)
        EXPECT_TRUE(board.Windows().invalid[std::size_t(k)])
            << "tile " << k << " was not asked to repaint";
}

TEST(TilePlacement, RaisesAndActivatesEachTileOnceInSlotOrder) {
    HeadlessBoard board;
    // A tile other than 0 on top, so that every raise of the pass changes the stacking order.
    WindowSystem::Instance().ActivatedBySystem(board.TileHandle(20));
    // Clears what setting up the board has logged, so that the lists below hold the pass's own
    // events alone.
    board.backend.ClearEvents();
    RepaintPlaceAndShowTiles(board.Tiles());
    // Each tile is raised and activated once, in slot order; the show pass changes nothing more.
    std::vector<std::string> raised;
    std::vector<std::string> activated;
    // An event is a word and a tile number: "top 20" gives "20" after 4 characters, "activate 20"
    // gives it after 9.
    for (const std::string& event : board.backend.events) {
        if (event.rfind("top ", 0) == 0)
            raised.push_back(event.substr(4));
        if (event.rfind("activate ", 0) == 0)
            activated.push_back(event.substr(9));
    }
    std::vector<std::string> expected;
    for (int k = 0; k < kTileCount; ++k)
        expected.push_back(std::to_string(k));
    // Comparing whole lists catches a tile left out, raised twice or raised out of turn.
    EXPECT_EQ(raised, expected);
    EXPECT_EQ(activated, expected);
}

TEST(TilePlacement, ColumnTilesCoverTheRowTilesAtEveryCrossing) {
    HeadlessBoard board;
    RepaintPlaceAndShowTiles(board.Tiles());
    const std::vector<HWND>& stacking = WindowSystem::Instance().TopLevelWindows();
    // The list runs from the topmost window down, so a smaller index means nearer to the viewer.
    auto depth = [&](int k) {
        return std::find(stacking.begin(), stacking.end(), board.TileHandle(k)) - stacking.begin();
    };
    for (const Crossing& c : kCrossings) {
        // Equal rectangles leave just the upper picture visible. Tiles 1 and 22 are such a pair:
        // 22 is raised later and so hides 1.
        EXPECT_EQ(board.TileHandle(c.horizontalTile)->rect, board.TileHandle(c.verticalTile)->rect);
        EXPECT_LT(depth(c.verticalTile), depth(c.horizontalTile))
            << "tile " << c.verticalTile << " must lie above tile " << c.horizontalTile;
    }
}

TEST(TilePlacement, RestoresTilesThatWereRaisedHiddenOrMoved) {
    HeadlessBoard board;
    RepaintPlaceAndShowTiles(board.Tiles());
    const TileWindowState placed = board.Windows();

    // A click brings a row tile above its crossing partner; Enter hides another; the control
    // window is activated by the user.
    WindowSystem::Instance().ActivatedBySystem(board.TileHandle(1));
    board.Tiles()[19]->ShowWindow(SW_HIDE);
    // SWP_NOZORDER makes the null window argument irrelevant, so this changes the tile's place and
    // size but not its depth.
    board.Tiles()[5]->SetWindowPos(nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    WindowSystem::Instance().ActivatedBySystem(board.Control().m_hWnd);
    // Proves that the steps above disturbed the board; otherwise the final comparison would pass
    // even if the pass did nothing.
    ASSERT_NE(board.Windows(), placed);

    RepaintPlaceAndShowTiles(board.Tiles());
    EXPECT_BOARD_PLACED(board);
    EXPECT_EQ(board.Windows(), placed);
}

// The second pass starts from a board already in place, where a raise that depended on the
// starting order would show.
TEST(TilePlacement, TwoPassesInARowLeaveTheSameBoard) {
    HeadlessBoard board;
    RepaintPlaceAndShowTiles(board.Tiles());
    const TileWindowState first = board.Windows();
    RepaintPlaceAndShowTiles(board.Tiles());
    EXPECT_EQ(board.Windows(), first);
}

} // namespace
