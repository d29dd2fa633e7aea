// What the desktop does to the program's windows holds until the program acts, on each desktop:
// a window moved or raised through the window manager, a close request or a click while a box is
// up, keys held or chorded. Each case starts a desktop of its own.
#include "ControlButtons.h"
#include "OnADesktop.h"

#include <cmath>
#include <filesystem>

namespace {

using ::PrintTo;

class FromOutside : public OnADesktop, public testing::WithParamInterface<DesktopKind> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(GetParam()));
    }

    // Through the window manager as a person's drag or another program does, or on the bare
    // server as another program would.
    void Move(const XWindowState& window, int x, int y) {
        if (Desktop().Kind() == DesktopKind::Sway)
            EXPECT_TRUE(Desktop().SwayCommand("[id=" + std::to_string(window.id) +
                                              "] move absolute position " + std::to_string(x) +
                                              " " + std::to_string(y)));
        else
            Display().RequestMove(window.id, x, y, Desktop().HasWindowManager());
    }
    // Raises a window as a click on it or Alt+Tab does, through the window manager's
    // activation (xfwm4 ignores other programs' restack requests); on the bare server as another
    // program would.
    void Raise(const XWindowState& window) {
        if (Desktop().HasWindowManager())
            ActivateFromOutside(window.id);
        else
            Display().Raise(window.id);
    }

    testing::AssertionResult StillRuns() {
        if (WaitUntil([&] { return Program().Process().Poll().has_value(); }, kAWhile))
            return testing::AssertionFailure() << "the program ended";
        return testing::AssertionSuccess();
    }

    // The control window's outer rectangle once it has come to rest away from where it was.
    std::optional<Rectangle> MovedControlWindow(const Rectangle& from) {
        std::optional<Rectangle> moved;
        const bool away = WaitUntil(
            [&] {
                const std::optional<XWindowState> control = Program().ControlWindow();
                if (!control)
                    return false;
                moved = OuterRectangle(*control);
                return std::abs(moved->left - from.left) > 100;
            },
            kPatience);
        return away ? moved : std::nullopt;
    }

    // Presses Update Screen with no grid file and waits for the box that says so.
    std::optional<XWindowState> OpenMessageBox() {
        std::filesystem::remove(Work() / "outfile05.txt");
        ClickUpdateScreen();
        return Program().WaitForMessageBox();
    }
};

bool SameRectangle(const Rectangle& a, const Rectangle& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST_P(FromOutside, TheControlWindowStaysWhereItWasMovedAndTheAboutBoxCentresOverIt) {
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    Move(*control, 640, 80);
    const std::optional<Rectangle> moved = MovedControlWindow(OuterRectangle(*control));
    ASSERT_TRUE(moved) << "the window manager did not move the control window";

    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kWords));
    // The press left the keyboard with tile 41; the right click reaches the control window.
    ASSERT_TRUE(OpenSystemMenu(nullptr));
    Input().Key("Up Return");
    ASSERT_TRUE(WaitForAboutBox()) << "the About box did not open";
    Rectangle box{};
    const bool centred = WaitUntil(
        [&] {
            const std::optional<XWindowState> about =
                Program().Find(MappedWithName("About Vestrel"));
            if (!about)
                return false;
            box = OuterRectangle(*about);
            return std::abs(box.CentreX() - moved->CentreX()) <= 1.0 &&
                   std::abs(box.CentreY() - moved->CentreY()) <= 1.0;
        },
        kPatience);
    EXPECT_TRUE(centred) << "the About box's centre is (" << box.CentreX() << ", " << box.CentreY()
                         << "), the moved control window's (" << moved->CentreX() << ", "
                         << moved->CentreY() << ")";
    const std::optional<XWindowState> now = Control();
    ASSERT_TRUE(now);
    EXPECT_TRUE(SameRectangle(OuterRectangle(*now), *moved))
        << "the control window went back to (" << OuterRectangle(*now).left << ", "
        << OuterRectangle(*now).top << ")";
}

TEST_P(FromOutside, ATileMovedOffItsSquareIsPutBackByTheNextPress) {
    // The first press names every tile by its letter, the second changes nothing but the place.
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kWords));
    ASSERT_TRUE(WaitForFocusOnTile(41)) << "the press did not end";
    const std::optional<XWindowState> tile = Program().Tile(0);
    ASSERT_TRUE(tile);
    Move(*tile, 700, 300);
    ASSERT_TRUE(WaitUntil([&] { return !Program().TilesOffTheirSquares().empty(); }, kPatience))
        << "the window manager did not move tile 0";
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kWords));
    std::string off;
    EXPECT_TRUE(
        WaitUntil([&] { return (off = Program().TilesOffTheirSquares()).empty(); }, kPatience))
        << off;
}

TEST_P(FromOutside, ARowTileRaisedAboveItsCrossingIsPutBelowByTheNextPress) {
    if (GetParam() == DesktopKind::I3)
        GTEST_SKIP() << "i3 lets no program restack its floating windows: it ignores the "
                        "stacking in their configure requests";
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kWords));
    // The press ends with the keyboard on tile 41; a raise before that would be the press's to
    // undo.
    ASSERT_TRUE(WaitForFocusOnTile(41)) << "the press did not end";
    // Tile 1, the second letter of the first row, shares its square with a column's tile.
    const std::optional<XWindowState> tile = Program().Tile(1);
    ASSERT_TRUE(tile);
    Raise(*tile);
    ASSERT_TRUE(WaitUntil([&] { return !StackingFaults().empty(); }, kPatience))
        << "the window manager did not raise tile 1";
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kWords));
    std::string faults;
    EXPECT_TRUE(WaitUntil([&] { return (faults = StackingFaults()).empty(); }, kPatience))
        << faults;
}

TEST_P(FromOutside, ACloseRequestWhileTheAboutBoxIsUpDoesNotEndTheProgram) {
    ASSERT_TRUE(OpenSystemMenu("shift+F10"));
    Input().Key("Up Return");
    ASSERT_TRUE(WaitForAboutBox()) << "the About box did not open";
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    RequestClose(*control);
    EXPECT_TRUE(StillRuns());
    // The box keeps the keyboard: Enter presses its OK.
    Input().Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return Program().OpenBoxes().empty(); }, kPatience))
        << "Enter did not close the About box";
    EXPECT_TRUE(StillRuns());
}

TEST_P(FromOutside, ACloseRequestOrAClickWhileAMessageBoxIsUpLeavesTheKeysWithTheBox) {
    ASSERT_TRUE(OpenMessageBox()) << "no message box";
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    // Window managers centre a box over the window it belongs to; sway centres it on the screen,
    // and the program puts it over its owner.
    if (Desktop().Kind() == DesktopKind::Sway) {
        const Rectangle owner = OuterRectangle(*control);
        Rectangle box{};
        EXPECT_TRUE(WaitUntil(
            [&] {
                const std::optional<XWindowState> now = Program().WaitForMessageBox();
                box = now ? OuterRectangle(*now) : Rectangle{};
                return std::abs(box.CentreX() - owner.CentreX()) <= 1.0 &&
                       std::abs(box.CentreY() - owner.CentreY()) <= 1.0;
            },
            kPatience))
            << "the box's centre is (" << box.CentreX() << ", " << box.CentreY()
            << "), its owner's (" << owner.CentreX() << ", " << owner.CentreY() << ")";
    }
    RequestClose(*control);
    Input().Click(control->x + 15, control->y + control->height - 15);
    EXPECT_TRUE(StillRuns());
    Input().Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return Program().MessageBoxes().empty(); }, kPatience))
        << "Enter did not close the message box";
    EXPECT_TRUE(StillRuns());
}

INSTANTIATE_TEST_SUITE_P(Desktops, FromOutside, testing::ValuesIn(kAllDesktops),
                         [](const testing::TestParamInfo<DesktopKind>& p) {
                             return NameOf(p.param);
                         });

// Keys and buttons as the platform's dialogs take them: the program's matter, the same under
// any window manager, so tried on the bare server and under one.
class DialogInput : public FromOutside {};

TEST_P(DialogInput, CtrlWithAMnemonicDoesNothing) {
    // At start Exit has the focus, so a bare X would end the program.
    Input().Key("ctrl+x ctrl+u super+x");
    EXPECT_TRUE(StillRuns());
    EXPECT_TRUE(Program().OpenBoxes().empty()) << "a key pressed Update Screen";
}

TEST_P(DialogInput, ARightClickDoesNotFocusUpdateScreen) {
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const ScreenPoint point = PointOnButton(*control, kUpdateScreenButton);
    Input().Click(point.x, point.y, 3);
    // Exit keeps the focus, so Enter ends the program.
    Input().Key("Return");
    EXPECT_TRUE(Program().EndsNormally());
}

TEST_P(DialogInput, SpaceHeldDownPressesUpdateScreenOnceWhenLetGo) {
    std::filesystem::remove(Work() / "outfile05.txt");
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    Input().Key("Tab"); // from Exit to Update Screen
    // Held for longer than the server's repeat delay, space repeats meanwhile.
    Input().KeyDown("space");
    EXPECT_FALSE(WaitUntil([&] { return !Program().MessageBoxes().empty(); }, kAWhile))
        << "space pressed Update Screen before it came up";
    Input().KeyUp("space");
    ASSERT_TRUE(Program().WaitForMessageBox()) << "space did not press Update Screen";
    Input().Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return Program().MessageBoxes().empty(); }, kPatience));
    EXPECT_FALSE(WaitUntil([&] { return !Program().MessageBoxes().empty(); }, kAWhile))
        << "space pressed Update Screen more than once";
}

INSTANTIATE_TEST_SUITE_P(Desktops, DialogInput,
                         testing::Values(DesktopKind::BareXvfb, DesktopKind::Openbox),
                         [](const testing::TestParamInfo<DesktopKind>& p) {
                             return NameOf(p.param);
                         });

// Wayland sessions ask Qt programs for Wayland (QT_QPA_PLATFORM, set by Sway, Hyprland and many
// Plasma users), with Qt's Wayland platform installed: Vestrel must still run through XWayland,
// where its windows can stand on their squares.
class AskedForWayland : public OnADesktop, public testing::WithParamInterface<DesktopKind> {};

TEST_P(AskedForWayland, TheBoardStillStandsOnItsSquaresThroughXWayland) {
    AllowShadowsOnTheBoard();
    ASSERT_NO_FATAL_FAILURE(StartDesktop(GetParam()));
    const DisplayAddress& address = Desktop().Address();
    ASSERT_FALSE(address.waylandName.empty()) << "the compositor named no Wayland display";
    WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
    WriteGridFile(Work(), kWords);
    VestrelLaunch launch = DefaultLaunch();
    launch.environment = {{"QT_QPA_PLATFORM", "wayland"},
                          {"WAYLAND_DISPLAY", address.waylandName},
                          {"XDG_RUNTIME_DIR", address.runtimeFolder.string()}};
    ASSERT_NO_FATAL_FAILURE(StartVestrel(launch, StartLooks()));
    EXPECT_EQ(Program().TilesOffTheirSquares(), "");
    // KWin stacks the owned windows as it takes them on, a moment after they stand on their
    // squares: seen on a loaded machine with every tile still in its first, reversed order.
    std::string faults;
    EXPECT_TRUE(WaitUntil([&] { return (faults = StackingFaults()).empty(); }, kPatience))
        << faults;
}

INSTANTIATE_TEST_SUITE_P(Desktops, AskedForWayland,
                         testing::Values(DesktopKind::MutterWayland, DesktopKind::KWinWayland),
                         [](const testing::TestParamInfo<DesktopKind>& p) {
                             return NameOf(p.param);
                         });

} // namespace
