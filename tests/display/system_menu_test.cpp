#include "DisplayTest.h"
#include "support/WaitUntil.h"

namespace {

using ::PrintTo;

// The About box: 235 x 55 dialog units; its controls' places in dialog units.
constexpr int kAboutWidth = 353;
constexpr int kAboutHeight = 89;

class SystemMenu : public DisplayTest {
protected:
    // A right click, or Alt+Space.
    std::optional<XWindowState> OpenMenu(bool byRightClick) {
        return OpenSystemMenu(byRightClick ? nullptr : "alt+space");
    }

    testing::AssertionResult WaitForAboutClosed() {
        if (WaitUntil([&] { return !Program().Find(MappedWithName("About Vestrel")); }, kPatience))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the About box is still open";
    }

    // Clicking Update Screen with no grid file brings up the file-error box: proof that the
    // control window takes input.
    testing::AssertionResult ControlWindowTakesInput() {
        ClickUpdateScreen();
        const std::optional<XWindowState> box = Program().WaitForMessageBox();
        if (!box)
            return testing::AssertionFailure() << "a click on Update Screen did nothing";
        Input().Key("Return");
        return testing::AssertionSuccess();
    }
};

struct MenuWay {
    const char* name;
    bool rightClick;    // else Alt+Space
    bool clickLastItem; // else Up (from no selection, the last entry) and Enter
};

class SystemMenuAbout : public SystemMenu, public testing::WithParamInterface<MenuWay> {};

TEST_P(SystemMenuAbout, LastEntryOpensTheAboutBoxCentredOverTheControlWindow) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    const std::optional<XWindowState> menu = OpenMenu(GetParam().rightClick);
    ASSERT_TRUE(menu);
    if (GetParam().clickLastItem)
        Input().Click(menu->x + menu->width / 2, menu->y + menu->height - 8);
    else
        Input().Key("Up Return");

    const std::optional<XWindowState> about = WaitForAboutBox();
    ASSERT_TRUE(about) << "the About box did not open";
    const XWindowState control = *Program().ControlWindow();
    EXPECT_EQ(about->width, kAboutWidth);
    EXPECT_EQ(about->height, kAboutHeight);
    EXPECT_EQ(about->transientFor, control.id);
    EXPECT_NEAR(about->x + about->width / 2.0, control.x + control.width / 2.0, 1.0);
    EXPECT_NEAR(about->y + about->height / 2.0, control.y + control.height / 2.0, 1.0);
    EXPECT_TRUE(AboutBoxShowsIconAndText(*about));
}

INSTANTIATE_TEST_SUITE_P(Ways, SystemMenuAbout,
                         testing::Values(MenuWay{"AltSpaceAndKeys", false, false},
                                         MenuWay{"AltSpaceAndClick", false, true},
                                         MenuWay{"RightClickAndKeys", true, false}),
                         ParamName{});

struct AboutClosing {
    const char* name;
    const char* keys; // none: a click on OK
};

class AboutBoxClosing : public SystemMenu, public testing::WithParamInterface<AboutClosing> {};

// While the box is open the control window is disabled: a click on Update Screen, which with no
// grid file would bring up the file-error box at once, does nothing. Had it got through, the
// box would be up before the About box closes, as the About box's loop handles the press.
TEST_P(AboutBoxClosing, ControlWindowTakesNoInputUntilTheBoxCloses) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    const std::optional<XWindowState> menu = OpenMenu(true);
    ASSERT_TRUE(menu);
    Input().Key("Up Return");
    const std::optional<XWindowState> about = WaitForAboutBox();
    ASSERT_TRUE(about);

    // The About box covers the middle of Update Screen; its left end shows.
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen(9));
    if (GetParam().keys == nullptr)
        Input().Click(about->x + 304, about->y + 24); // OK: (178, 7), 50 x 16 dialog units
    else
        Input().Key(GetParam().keys);
    EXPECT_TRUE(WaitForAboutClosed());
    EXPECT_EQ(Program().MessageBoxes().size(), 0u)
        << "the click on the disabled control window got through";
    EXPECT_TRUE(ControlWindowTakesInput());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxClosing,
                         testing::Values(AboutClosing{"OkButton", nullptr},
                                         AboutClosing{"Enter", "Return"},
                                         AboutClosing{"Escape", "Escape"}),
                         ParamName{});

// Exit holds the focus at start: Alt+Space must open the menu, not press Exit.
TEST_F(SystemMenu, AltSpaceDoesNotPressTheFocusedButton) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_TRUE(OpenMenu(false));
    Input().Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !Program().Find(IsSystemMenu); }, kPatience));
    EXPECT_FALSE(Program().Process().Poll()) << "the program ended";
    Input().Key("F1");
    EXPECT_TRUE(Program().WaitForMessageBox()) << "the control window takes no keys";
    EXPECT_FALSE(Program().Process().Poll()) << "the program ended";
}

} // namespace
