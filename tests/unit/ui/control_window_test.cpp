/*
 * Runs the control window and its 42 tiles without a display and checks start-up, painting, menus,
 * keys and shutdown. Functions put in screen.script run one at a time when the modal loop has no
 * messages left, and the loop ends with -1 once they run out, so a test fills the script before it
 * opens the window. Some tests go through CBoardApp::InitInstance for the whole life of the
 * program; others open a CBoardDlg themselves because they need DoModal's result. The outcome is
 * read back from the backend as event strings, message boxes and a count of menus shown.
 */
#include "BmpWriter.h"
#include "CMenu.h"
#include "DibImage.h"
#include "ScriptedBackend.h"
#include "TempWorkingFolder.h"
#include "WindowSystem.h"
#include "app/CBoardApp.h"
#include "res/VestrelResources.h"
#include "ui/CBoardDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTop = 0xFF2040E0u;    // the start picture's upper half
constexpr std::uint32_t kBottom = 0xFFE0C020u; // and its lower half

// The two last letters are the tens and units of k counted from 'a': 0 gives CPaiAaa, 10 gives
// CPaiAba and 41 gives CPaiAeb.
std::string TileName(int k) {
    return std::string("CPaiA") + char('a' + k / 10) + char('a' + k % 10);
}

std::vector<std::string> EventsStartingWith(const std::vector<std::string>& events,
                                            std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> kept;
    for (const std::string& e : events)
        for (std::string_view p : prefixes)
            if (e.starts_with(p)) {
                kept.push_back(e);
                // An event that matches two of the prefixes is still kept once, and the order of
                // the events is preserved.
                break;
            }
    return kept;
}

// Counts the live pictures each time a tile's window is destroyed.
class ShutdownBackend : public ScriptedBackend {
public:
    std::vector<long> picturesAtTileDestruction;

    // The count is taken at the moment of each tile's destruction, because a count after shutdown
    // could not tell whether a picture went before or after its window.
    void WindowDestroyed(HWND hWnd) override {
        if (NameOf(hWnd).starts_with("CPaiA"))
            picturesAtTileDestruction.push_back(DibImage::liveCount());
        ScriptedBackend::WindowDestroyed(hWnd);
    }
};

class ControlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetResourceModule(&VestrelResourceModule());
        // Row 0 is the upper one. The mask drops the alpha byte for the file, so 0xFF2040E0 is
        // written as 0x2040E0, while the painted surface is compared with the opaque value.
        WriteBytesToFile(folder.path() / "StartN.bmp", MakeBmpFrom(2, 2, [](int, int y) {
                             return (y == 0 ? kTop : kBottom) & 0xFFFFFFu;
                         }));
    }

    // Gives null before the window is created and after it is destroyed, so call it from a script
    // step.
    HWND ControlWindow() const {
        for (HWND w : WindowSystem::Instance().TopLevelWindows())
            if (w->templateId == IDD_BOARD_DIALOG)
                return w;
        return nullptr;
    }

    TempWorkingFolder folder;
    ShutdownBackend screen;
    CBoardApp app;
};

// The program's whole life without a display: start-up, the modal loop (which ends when no input
// can come), and shutdown.
TEST_F(ControlWindowTest, StartsWithTheLatticeAndEndsWithTheTilesGoneBeforeTheirPictures) {
    // The counter is shared by the whole process, so later counts are compared with this starting
    // value and not with zero.
    const long before = DibImage::liveCount();
    screen.script.push_back([&] {
        // The start board is up: 42 tiles above the control window, tile 41 on top.
        const auto& order = WindowSystem::Instance().TopLevelWindows();
        ASSERT_EQ(order.size(), 43u);
        // The list runs from top to bottom: tile 41 is at place 0, tile 0 at place 41, and the
        // control window at place 42.
        for (int k = 0; k < 42; ++k)
            EXPECT_EQ(screen.NameOf(order[41 - k]), TileName(k)) << "stacking place " << 41 - k;
        EXPECT_EQ(order.back(), ControlWindow());
        EXPECT_EQ(WindowSystem::Instance().ActiveWindow(), ControlWindow());
        EXPECT_EQ(DibImage::liveCount(), before + 42);
        screen.ClearEvents();
    });
    EXPECT_FALSE(app.InitInstance());

    // Tiles are destroyed with their owner, topmost first, before the control window itself.
    std::vector<std::string> expected;
    for (int k = 41; k >= 0; --k)
        expected.push_back("destroy " + TileName(k));
    expected.push_back("destroy Vestrel");
    // The events are read after InitInstance has returned, when the windows are gone; the backend
    // outlives them because it belongs to the fixture.
    EXPECT_EQ(EventsStartingWith(screen.events, {"destroy"}), expected);
    // The slots' pictures go with the control window's object, after every tile's window.
    EXPECT_EQ(screen.picturesAtTileDestruction, std::vector<long>(42, before + 42));
    EXPECT_EQ(DibImage::liveCount(), before) << "every slot's bitmap destroyed exactly once";
    EXPECT_TRUE(WindowSystem::Instance().TopLevelWindows().empty());
    EXPECT_TRUE(screen.messageBoxes.empty());
}

TEST_F(ControlWindowTest,
       StartUpCreatesTilesHiddenThenPlacesThemInOrderAndShowsTheControlWindowLast) {
    // With an empty script the modal loop ends as soon as start-up has been handled, so the events
    // cover one plain start and stop.
    app.InitInstance();
    std::vector<std::string> expected{"create Vestrel"};
    for (int k = 0; k < 42; ++k)
        expected.push_back("create " + TileName(k));
    // A second loop, because the 42 windows must exist before the first is placed. Raising them in
    // rising order is what leaves tile 41 on top.
    for (int k = 0; k < 42; ++k) {
        expected.push_back("top " + TileName(k));
        expected.push_back("activate " + TileName(k));
    }
    // The control window must take the activation back from tile 41, or the first key would go to
    // that tile.
    expected.push_back("activate Vestrel");
    EXPECT_EQ(EventsStartingWith(screen.events, {"create", "top", "activate"}), expected);
    // Each tile is painted once it is shown, never while hidden.
    const auto paints = EventsStartingWith(screen.events, {"paint CPaiA"});
    EXPECT_EQ(paints.size(), 42u);
}

TEST_F(ControlWindowTest, EveryTileShowsTheStartPictureStretchedRightSideUp) {
    screen.script.push_back([&] {
        for (HWND w : WindowSystem::Instance().TopLevelWindows()) {
            if (w == ControlWindow())
                continue;
            SCOPED_TRACE(screen.NameOf(w));
            ASSERT_EQ(w->surface->width, 60);
            ASSERT_EQ(w->surface->height, 60);
            // The two picture rows stretch to 30 surface rows each, so the colour changes between
            // y = 29 and y = 30. A picture drawn upside down would swap the two colours.
            EXPECT_EQ(w->surface->at(0, 0), kTop);
            EXPECT_EQ(w->surface->at(59, 29), kTop);
            EXPECT_EQ(w->surface->at(0, 30), kBottom);
            EXPECT_EQ(w->surface->at(59, 59), kBottom);
        }
    });
    app.InitInstance();
    // The expectations above sit inside a step. An empty script proves that the step ran;
    // otherwise the test could pass without checking a pixel.
    EXPECT_TRUE(screen.script.empty());
}

TEST_F(ControlWindowTest, WithoutAStartPictureTheTilesShowTheirBareFaceAndNoMessage) {
    // SetUp has already written the picture, so it must go before InitInstance starts the program.
    std::filesystem::remove(folder.path() / "StartN.bmp");
    screen.script.push_back([&] {
        // This loop takes in the control window as well, so its surface must be plain face colour
        // too.
        for (HWND w : WindowSystem::Instance().TopLevelWindows())
            EXPECT_TRUE(std::all_of(w->surface->pixels.begin(), w->surface->pixels.end(),
                                    [](std::uint32_t p) { return p == kDialogFaceColour; }));
    });
    app.InitInstance();
    EXPECT_TRUE(screen.messageBoxes.empty());
}

TEST_F(ControlWindowTest, SystemMenuEndsWithASeparatorAndTheAboutEntry) {
    screen.script.push_back([&] {
        const auto& items = ControlWindow()->systemMenu->Items();
        // Stops the test before size() - 2, which is unsigned and would wrap to a huge index on a
        // shorter menu.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[items.size() - 2].flags, MF_SEPARATOR);
        EXPECT_EQ(items.back(), (CMenu::Item{MF_STRING, IDM_ABOUTBOX, "&About Vestrel..."}));
    });
    app.InitInstance();
    EXPECT_TRUE(screen.script.empty());
}

TEST_F(ControlWindowTest, WithoutTheAboutStringTheSystemMenuKeepsOnlyItsOwnEntries) {
    const ResourceModule& full = VestrelResourceModule();
    // Same dialogs and icons, but an empty string table, so that looking up the About text is the
    // one thing that fails.
    const ResourceModule noStrings{full.dialogs, {}, full.icons};
    AfxSetResourceModule(&noStrings);
    std::size_t itemsSeen = 0;
    screen.script.push_back([&] { itemsSeen = ControlWindow()->systemMenu->Items().size(); });
    app.InitInstance();
    // The module is set by address and noStrings is a local, so the full one must be put back
    // before this test returns.
    AfxSetResourceModule(&full);
    EXPECT_EQ(itemsSeen, 3u) << "Move, separator, Close";
}

// What the keys do to the control window: the dialog keyboard interface of the layer.
struct KeyCase {
    const char* name;
    UINT message;
    UINT key;
    INT_PTR expectedResult; // -1: the window stayed open until the input ran out
    // Null means that no message box may appear at all.
    const char* expectedMessage;
};

class ControlWindowKeys : public ControlWindowTest,
                          public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControlWindowKeys, EndTheWindowOrPressTheButton) {
    const KeyCase& c = GetParam();
    INT_PTR result = 0;
    // The key is tapped: down, then up.
    screen.script.push_back([&] {
        // The focus window is read once, so that the key's release goes to the same window as its
        // press even if the press moves the focus.
        HWND focus = WindowSystem::Instance().FocusWindow();
        // The layer reads Alt from the message's flags, so a system key has to carry KF_LAYER_ALT
        // to count as an Alt chord.
        PostMessageA(focus, c.message, c.key, c.message == WM_SYSKEYDOWN ? KF_LAYER_ALT : 0);
        PostMessageA(focus, WM_KEYUP, c.key, 0);
    });
    CBoardDlg dlg;
    app.m_pMainWnd = &dlg;
    result = dlg.DoModal();
    EXPECT_EQ(result, c.expectedResult);
    if (c.expectedMessage == nullptr) {
        EXPECT_TRUE(screen.messageBoxes.empty());
    } else {
        ASSERT_EQ(screen.messageBoxes.size(), 1u);
        EXPECT_EQ(screen.messageBoxes[0].text, c.expectedMessage);
    }
}

// The focus starts on Exit, which is why Enter and Space end with IDOK. The fixture writes no
// outfile05.txt, so a press of Update Screen shows itself by the missing-file box while the window
// stays open.
INSTANTIATE_TEST_SUITE_P(
    Keys, ControlWindowKeys,
    ::testing::Values(KeyCase{"EnterPressesTheFocusedExit", WM_KEYDOWN, VK_RETURN, IDOK, nullptr},
                      KeyCase{"Escape", WM_KEYDOWN, VK_ESCAPE, IDCANCEL, nullptr},
                      KeyCase{"AltF4", WM_SYSKEYDOWN, VK_F4, IDCANCEL, nullptr},
                      KeyCase{"AltX", WM_SYSKEYDOWN, 'X', IDOK, nullptr},
                      KeyCase{"BareXOnAButton", WM_KEYDOWN, 'X', IDOK, nullptr},
                      KeyCase{"AltU", WM_SYSKEYDOWN, 'U', -1, "outfile05.txt was not found."},
                      KeyCase{"BareUOnAButton", WM_KEYDOWN, 'U', -1,
                              "outfile05.txt was not found."},
                      KeyCase{"SpacePressesTheFocusedExit", WM_KEYDOWN, VK_SPACE, IDOK, nullptr},
                      KeyCase{"F1AsksForHelp", WM_KEYDOWN, VK_F1, -1, "Failed to launch help."},
                      KeyCase{"AltSpaceOpensTheMenuOnly", WM_SYSKEYDOWN, VK_SPACE, -1, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// The keys reach the focused Exit button first; none of them may press it.
struct MenuKeyCase {
    const char* name;
    UINT message;
    UINT key;
    // Passed on as the key message's lParam, which is where the layer looks for Shift and Alt.
    LPARAM flags;
    int menusShown;
};

class ControlWindowMenuKeys : public ControlWindowTest,
                              public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(ControlWindowMenuKeys, OpenTheSystemMenuWithoutPressingTheButton) {
    const MenuKeyCase& c = GetParam();
    screen.script.push_back(
        [&] { PostMessageA(WindowSystem::Instance().FocusWindow(), c.message, c.key, c.flags); });
    CBoardDlg dlg;
    app.m_pMainWnd = &dlg;
    // A pressed Exit would return IDOK, so -1 shows that the key did not reach the button as a
    // press.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(screen.systemMenusShown, c.menusShown);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ControlWindowMenuKeys,
    ::testing::Values(MenuKeyCase{"AltSpace", WM_SYSKEYDOWN, VK_SPACE, KF_LAYER_ALT, 1},
                      MenuKeyCase{"ShiftF10", WM_KEYDOWN, VK_F10, KF_LAYER_SHIFT, 1},
                      MenuKeyCase{"MenuKey", WM_KEYDOWN, VK_APPS, 0, 1},
                      MenuKeyCase{"F10Alone", WM_KEYDOWN, VK_F10, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ControlWindowTest, TabMovesTheFocusFromExitToUpdateScreenAndBack) {
    std::vector<int> focusIds;
    auto recordFocus = [&] { focusIds.push_back(WindowSystem::Instance().FocusWindow()->id); };
    auto tab = [&](LPARAM flags) {
        // The step runs long after tab has returned, so flags must be captured by value.
        return [=, this] { PostMessageA(ControlWindow(), WM_KEYDOWN, VK_TAB, flags); };
    };
    // A posted key is handled only after its step returns, so each reading of the focus is a step
    // of its own. With two buttons, the second Tab wraps from Update Screen to Exit, and Shift+Tab
    // wraps the other way.
    screen.script = {recordFocus,         tab(0),     recordFocus, tab(0), recordFocus,
                     tab(KF_LAYER_SHIFT), recordFocus};
    CBoardDlg dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    EXPECT_EQ(focusIds,
              (std::vector<int>{IDC_EXIT, IDC_UPDATE_SCREEN, IDC_EXIT, IDC_UPDATE_SCREEN}));
}

TEST_F(ControlWindowTest, FileErrorBoxCarriesTheStopIconAndTheApplicationName) {
    HWND control = nullptr;
    screen.script.push_back([&] {
        // Kept for the comparison of the box's owner below, when the window is already gone; the
        // handle must not be dereferenced there.
        control = ControlWindow();
        PostMessageA(control, WM_COMMAND, MAKEWPARAM(IDC_UPDATE_SCREEN, BN_CLICKED), 0);
    });
    CBoardDlg dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    ASSERT_EQ(screen.messageBoxes.size(), 1u);
    EXPECT_EQ(screen.messageBoxes[0].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(screen.messageBoxes[0].caption, std::string(AfxGetAppName()));
    EXPECT_EQ(screen.messageBoxes[0].owner, control);
}

TEST(ControlWindowIcon, IsCentredInTheClientAreaRoundingTowardZero) {
    struct Case {
        int width, height;
        CPoint expected;
    };
    // The expected values fit (size - 32 + 1) / 2. A width of 100 gives 69 / 2 = 34, and 0 gives
    // -31 / 2 = -15, where rounding down would give -16.
    for (const Case& c : {Case{100, 50, {34, 9}}, Case{0, 0, {-15, -15}}, Case{32, 32, {0, 0}},
                          Case{33, 31, {1, 0}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(CBoardDlg::IconOrigin(CRect(0, 0, c.width, c.height)), c.expected);
    }
}

} // namespace
