// The program as a person meets it on each desktop: the bare X server, each window manager, and
// mutter running it through XWayland. Each case starts a desktop of its own, so that no case
// inherits a window manager's state from another.
#include "BoardGeometry.h"
#include "OnADesktop.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <tuple>

namespace {

using ::PrintTo;

class OnEachDesktop : public OnADesktop, public testing::WithParamInterface<DesktopKind> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(GetParam()));
    }
};

TEST_P(OnEachDesktop, StartsWithTheBoardInPlaceAndTheControlWindowActive) {
    // Waited for: mutter shows each newly mapped window growing into its place.
    EXPECT_TRUE(WaitForBoard(StartLooks())) << "shadows fall over the board";
    EXPECT_EQ(Program().TilesOffTheirSquares(), "");
    EXPECT_EQ(StackingFaults(), "");
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const Rectangle outer = OuterRectangle(*control);
    EXPECT_EQ(outer.left, kControlLeft);
    EXPECT_EQ(outer.top, kControlTop);
    EXPECT_EQ(control->width, kControlWidth);
    EXPECT_EQ(control->height, kControlHeight);
    EXPECT_TRUE(WaitUntil([&] { return Display().InputFocus() == control->id; }, kPatience))
        << "the keyboard focus is on window " << Display().InputFocus()
        << ", not on the control window " << control->id;
    // A window manager may announce the activation a moment after the focus has moved.
    if (Desktop().HasWindowManager()) {
        EXPECT_TRUE(WaitUntil([&] { return Display().ActiveWindow() == control->id; }, kPatience))
            << "the active window is " << Display().ActiveWindow() << ", not the control window "
            << control->id;
    }
}

TEST_P(OnEachDesktop, ClickOnUpdateScreenShowsTheWordsAndActivatesTile41) {
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kWords));
    ASSERT_TRUE(WaitForFocusOnTile(41));
    EXPECT_EQ(StackingFaults(), "");

    Input().Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return Program().TileIsHidden(41); }, kPatience))
        << "Enter did not hide tile 41";
    EXPECT_FALSE(Program().Process().Poll()) << "the program ended";

    WriteGridFile(Work(), kReversedWords);
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(kReversedWords));
    EXPECT_EQ(Program().TilesOffTheirSquares(), "");
    EXPECT_EQ(StackingFaults(), "");
    EXPECT_TRUE(WaitForFocusOnTile(41));
}

// People press again as soon as the words show. mutter on X11 now and then left tile 41 of such
// a press showing its old picture until the next press.
TEST_P(OnEachDesktop, EveryPressOfAQuickSeriesIsShown) {
    for (int press = 1; press <= 20; ++press) {
        const std::array<std::string, 6>& words = press % 2 == 1 ? kWords : kReversedWords;
        WriteGridFile(Work(), words);
        ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(words)) << "press " << press;
    }
}

TEST_P(OnEachDesktop, OnlyTheControlWindowHasATaskbarEntry) {
    EXPECT_EQ(OwnershipFaults(), "");
    // The entry carries the caption as it stands: a window manager that tells apart windows of
    // the same name by a number (KWin's "Vestrel <2>") must find no tile of that name.
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const std::string shown = Display().TextProperty(control->id, "_NET_WM_VISIBLE_NAME");
    EXPECT_TRUE(shown.empty() || shown == control->name) << "the taskbar shows \"" << shown << '"';
    // A window manager drops a window's state when the window is hidden; a tile shown again must
    // still be left out. What the squares show is the press test's matter, not this one's.
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    ASSERT_TRUE(WaitForFocusOnTile(41));
    Input().Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return Program().TileIsHidden(41); }, kPatience));
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    ASSERT_TRUE(WaitUntil([&] { return Program().TilesOffTheirSquares().empty(); }, kPatience))
        << "tile 41 did not come back:" << Program().TilesOffTheirSquares();
    // A window manager that was still letting go of the hidden tile takes the states on a
    // moment after the tile maps again.
    std::string faults;
    EXPECT_TRUE(WaitUntil([&] { return (faults = OwnershipFaults()).empty(); }, kPatience))
        << faults;
}

TEST_P(OnEachDesktop, EnterRightAfterStartEndsTheProgram) {
    Input().Key("Return");
    EXPECT_TRUE(Program().EndsNormally());
}

TEST_P(OnEachDesktop, CloseRequestEndsTheProgramLeavingNoWindow) {
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    RequestClose(*control);
    EXPECT_TRUE(Program().EndsNormally());
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnEachDesktop, testing::ValuesIn(kAllDesktops),
                         [](const testing::TestParamInfo<DesktopKind>& p) {
                             return NameOf(p.param);
                         });

struct MenuWay {
    const char* name;
    const char* keys; // none: a right click
};

class AboutOnEachDesktop : public OnADesktop,
                           public testing::WithParamInterface<std::tuple<DesktopKind, MenuWay>> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(std::get<0>(GetParam())));
    }
};

TEST_P(AboutOnEachDesktop, SystemMenuOpensTheAboutBoxCentredOverTheControlWindow) {
    ASSERT_TRUE(OpenSystemMenu(std::get<1>(GetParam()).keys));
    Input().Key("Up Return"); // from no selection, Up reaches the last entry
    std::optional<XWindowState> about = WaitForAboutBox();
    ASSERT_TRUE(about) << "the About box did not open";
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    // A window manager may show a window for a moment before it has framed and placed it
    // (KWin: at (0, 0)); the box must come to rest centred over its owner.
    const Rectangle owner = OuterRectangle(*control);
    const auto centred = [&] {
        const std::optional<XWindowState> now = Program().Find(MappedWithName("About Vestrel"));
        if (!now)
            return false;
        about = now;
        const Rectangle box = OuterRectangle(*about);
        return std::abs(box.CentreX() - owner.CentreX()) <= 1.0 &&
               std::abs(box.CentreY() - owner.CentreY()) <= 1.0;
    };
    EXPECT_TRUE(WaitUntil(centred, kPatience))
        << "the About box's centre is (" << OuterRectangle(*about).CentreX() << ", "
        << OuterRectangle(*about).CentreY() << "), its owner's (" << owner.CentreX() << ", "
        << owner.CentreY() << ")";
    EXPECT_EQ(about->transientFor, control->id);
    // sway's window manager drops the state (see OwnershipFaults).
    if (Desktop().Kind() != DesktopKind::Sway) {
        EXPECT_TRUE(about->skipTaskbar) << "the About box has a taskbar entry of its own";
    }
    if (Desktop().HasPixels()) {
        EXPECT_TRUE(AboutBoxShowsIconAndText(*about));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, AboutOnEachDesktop,
                         testing::Combine(testing::ValuesIn(kAllDesktops),
                                          testing::Values(MenuWay{"RightClick", nullptr},
                                                          MenuWay{"ShiftF10", "shift+F10"})),
                         [](const testing::TestParamInfo<std::tuple<DesktopKind, MenuWay>>& p) {
                             return NameOf(std::get<0>(p.param)) + std::get<1>(p.param).name;
                         });

// After a press tile 41 holds the keyboard; people then go back to the control window the way the
// desktop offers, and the keys must act on Update Screen, the button their click focused.
struct WayBack {
    const char* name;
    bool otherProgramFirst; // another program's window is active in between
    bool altTab;            // from there by Alt+Tab, else by a taskbar's request
};

class ActivationOnEachDesktop
    : public OnADesktop,
      public testing::WithParamInterface<std::tuple<DesktopKind, WayBack>> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(std::get<0>(GetParam())));
    }

    testing::AssertionResult WaitForFocusOn(std::uint32_t window, const char* what) {
        if (WaitUntil([&] { return Display().InputFocus() == window; }, kPatience))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the focus is on window " << Display().InputFocus() << ", not on " << what;
    }
};

TEST_P(ActivationOnEachDesktop, EnterSpaceAndUPressUpdateScreenOnceTheControlWindowIsActiveAgain) {
    const WayBack& way = std::get<1>(GetParam());
    const DesktopKind kind = std::get<0>(GetParam());
    if (way.altTab) {
        if (kind == DesktopKind::MutterWayland || kind == DesktopKind::KWinWayland ||
            kind == DesktopKind::Sway)
            GTEST_SKIP() << "keys typed through XWayland's test extension reach X clients only, "
                            "not the Wayland compositor's own shortcuts";
        if (kind == DesktopKind::I3)
            GTEST_SKIP() << "i3 has no window switcher";
    }
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    ASSERT_TRUE(WaitForBoard(GridLooks(kWords)));
    ASSERT_TRUE(WaitForFocusOnTile(41));
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const std::uint32_t other =
        way.otherProgramFirst ? Display().MapWindowOfItsOwn("Another program", 700, 100) : 0;

    // Each press shows a grid unlike the one before, so every tile has to change.
    const std::array<const std::array<std::string, 6>*, 3> grids = {&kReversedWords, &kWords,
                                                                    &kReversedWords};
    const std::array<const char*, 3> keys = {"Return", "space", "u"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(std::string("key ") + keys[i]);
        if (other != 0) {
            ActivateFromOutside(other);
            ASSERT_TRUE(WaitForFocusOn(other, "the other program's window"));
            // The board stays while another program has the keyboard (KWin hides the utility
            // windows of an inactive program a moment after it loses the keyboard).
            std::string off;
            EXPECT_FALSE(WaitUntil(
                [&] { return !(off = Program().TilesOffTheirSquares()).empty(); }, kAWhile))
                << "while another program was active:" << off;
        }
        if (way.altTab)
            Input().Key("alt+Tab");
        else
            ActivateFromOutside(control->id);
        if (way.altTab && (kind == DesktopKind::Icewm || kind == DesktopKind::KWinX11)) {
            // icewm's switcher lists owned windows too, and KWin's gives the control window's
            // activation to the window it owns that last had the keyboard: both go back to tile
            // 41, as the original platform's Alt+Tab goes back to an owner's last active popup.
            // The keys then act on the tile.
            ASSERT_TRUE(WaitForFocusOnTile(41));
            Input().Key("Return");
            EXPECT_TRUE(WaitUntil([&] { return Program().TileIsHidden(41); }, kPatience))
                << "Enter did not hide tile 41";
            EXPECT_FALSE(Program().Process().Poll()) << "the program ended";
            return;
        }
        ASSERT_TRUE(WaitForFocusOn(control->id, "the control window"));
        WriteGridFile(Work(), *grids[i]);
        Input().Key(keys[i]);
        ASSERT_TRUE(WaitForBoard(GridLooks(*grids[i])));
        ASSERT_FALSE(Program().Process().Poll()) << "the program ended";
        ASSERT_TRUE(WaitForFocusOnTile(41));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ActivationOnEachDesktop,
    testing::Combine(testing::ValuesIn(DesktopsWithAWindowManager()),
                     testing::Values(WayBack{"Taskbar", false, false},
                                     WayBack{"TaskbarAfterAnotherProgram", true, false},
                                     WayBack{"AltTabFromAnotherProgram", true, true})),
    [](const testing::TestParamInfo<std::tuple<DesktopKind, WayBack>>& p) {
        return NameOf(std::get<0>(p.param)) + std::get<1>(p.param).name;
    });

} // namespace
