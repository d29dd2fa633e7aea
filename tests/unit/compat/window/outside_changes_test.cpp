// What the window manager or the user does to a window reaches the layer's record without being
// asked for again, and the program's next placement mends it, asking only for what differs.
#include "CWnd.h"
#include "RecordingBackend.h"
#include "WindowMessages.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

WindowSystem& System() {
    return WindowSystem::Instance();
}

// A frameless top-level window shown on its square, as a tile stands.
HWND ShowTile(RecordingBackend& screen, const char* name, const CRect& square) {
    WindowRecord initial;
    initial.style = WS_POPUP;
    initial.rect = square;
    HWND hWnd = System().Create(nullptr, initial);
    screen.Label(hWnd, name);
    System().SetVisible(hWnd, true);
    bool erase = false;
    System().BeginPaint(hWnd, erase);
    System().EndPaint(hWnd);
    return hWnd;
}

struct PlacementCase {
    const char* name;
    CRect outside;                  // where the window manager put the window
    std::vector<std::string> asked; // of the backend, once the program puts it on its square
    bool repaint;                   // the window has to paint at its new size
};

class OutsidePlacement : public ::testing::TestWithParam<PlacementCase> {
protected:
    RecordingBackend screen;
};

TEST_P(OutsidePlacement, IsFollowedAndMendedByTheNextPlacement) {
    const PlacementCase& c = GetParam();
    const CRect square(100, 40, 160, 100);
    HWND tile = ShowTile(screen, "tile", square);
    screen.ClearEvents();

    System().PlacedFromOutside(tile, c.outside);
    EXPECT_EQ(tile->rect, c.outside);
    EXPECT_EQ(tile->invalid, c.repaint);
    EXPECT_EQ(screen.events, std::vector<std::string>{}) << "the move was echoed";

    System().SetRect(tile, square);
    EXPECT_EQ(screen.events, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsidePlacement,
    ::testing::Values(
        PlacementCase{
            "MovedOff", CRect(300, 200, 360, 260), {"place tile 100,40 60x60 shown"}, false},
        PlacementCase{"LeftOnItsSquare", CRect(100, 40, 160, 100), {}, false},
        PlacementCase{
            "Resized", CRect(100, 40, 180, 120), {"place tile 100,40 60x60 shown"}, true}),
    [](const auto& p) { return std::string(p.param.name); });

class CountingBackend : public RecordingBackend {
public:
    int reasserted = 0;
    void StackingReasserted() override { ++reasserted; }
};

// The program raises each tile in turn; a raise the layer's order already has is still passed
// on, since the window manager may have restacked the screen since.
TEST(OutsideStacking, ARaiseOfTheTopWindowIsPassedOnAsAReassertion) {
    CountingBackend screen;
    HWND lower = ShowTile(screen, "lower", CRect(100, 40, 160, 100));
    HWND upper = ShowTile(screen, "upper", CRect(100, 40, 160, 100));
    screen.ClearEvents();

    System().BringToTop(upper);
    EXPECT_EQ(screen.reasserted, 1);
    EXPECT_EQ(screen.events, std::vector<std::string>{});

    System().BringToTop(lower);
    EXPECT_EQ(screen.reasserted, 1);
    EXPECT_EQ(screen.events, std::vector<std::string>{"top lower"});
}

TEST(OutsidePlacement, OfAChildControlIsNoneOfTheWindowManagers) {
    RecordingBackend screen;
    HWND dialog = ShowTile(screen, "dialog", CRect(0, 0, 200, 100));
    WindowRecord initial;
    initial.child = true;
    initial.parent = dialog;
    initial.rect = CRect(10, 10, 80, 30);
    HWND button = System().Create(nullptr, initial);
    System().PlacedFromOutside(button, CRect(50, 50, 120, 70));
    EXPECT_EQ(button->rect, CRect(10, 10, 80, 30));
}

} // namespace
