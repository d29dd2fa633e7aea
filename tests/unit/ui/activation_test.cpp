// The window manager activates the program's windows too (Alt+Tab, a taskbar, a title bar,
// another program's window): the layer follows, sends the activation messages, and the control
// window gives the keyboard back to the button that had it.
#include "BmpWriter.h"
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

WindowSystem& System() {
    return WindowSystem::Instance();
}

constexpr char kGrid[] = "abcdefg\r\nhijklmn\r\nopqrstu\r\nvwxyzab\r\ncdefghi\r\njklmnop\r\n";

// The control window, recording the activation messages it receives.
class ActivationRecordingDlg : public CBoardDlg {
public:
    std::vector<std::string> messages;

    void OnActivate(UINT nState, CWnd*, BOOL) {
        messages.push_back(nState == WA_INACTIVE ? "deactivated" : "activated");
    }
    void OnActivateApp(BOOL bActive, DWORD) {
        messages.push_back(bActive ? "program activated" : "program deactivated");
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ActivationRecordingDlg, CBoardDlg)
ON_WM_ACTIVATE()
ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

class ActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetResourceModule(&VestrelResourceModule());
        WriteBytesToFile(folder.path() / "StartN.bmp", MakeSolidBmp(2, 2, 0x336699));
        folder.Write("outfile05.txt", kGrid);
    }

    HWND Control() const { return dlg.m_hWnd; }
    HWND Tile(int k) { return dlg.m_tiles.Windows()[static_cast<std::size_t>(k)]->m_hWnd; }
    HWND Button(int id) const {
        for (HWND c : System().Children(Control()))
            if (c->id == id)
                return c;
        return nullptr;
    }
    // A press of Update Screen as a click makes it: the button takes the focus first.
    void ClickUpdateScreen() {
        System().ActivatedBySystem(Control());
        System().SetFocus(Button(IDC_UPDATE_SCREEN));
        PostMessageA(Control(), WM_COMMAND, MAKEWPARAM(IDC_UPDATE_SCREEN, BN_CLICKED), 0);
    }
    // A key pressed and let go, as a person taps it.
    void Key(UINT vk) {
        PostMessageA(System().FocusWindow(), WM_KEYDOWN, vk, 0);
        PostMessageA(System().FocusWindow(), WM_KEYUP, vk, 0);
    }
    INT_PTR Run(std::initializer_list<std::function<void()>> steps) {
        screen.script.assign(steps.begin(), steps.end());
        app.m_pMainWnd = &dlg;
        const INT_PTR result = dlg.DoModal();
        app.m_pMainWnd = nullptr;
        return result;
    }

    TempWorkingFolder folder;
    ScriptedBackend screen;
    CBoardApp app;
    ActivationRecordingDlg dlg;
};

// After a press tile 41 is active; the window manager then hands the activation back to the
// control window, and each key acts on Update Screen, the button the click had focused.
struct KeyCase {
    const char* name;
    UINT key;
    bool otherProgramInBetween;
};

class KeysAfterActivationFromOutside : public ActivationTest,
                                       public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysAfterActivationFromOutside, PressUpdateScreenAgain) {
    const KeyCase& c = GetParam();
    HWND focusAfterActivation = nullptr;
    HWND updateScreen = nullptr;
    const INT_PTR result = Run({
        [&] { ClickUpdateScreen(); },
        [&] {
            ASSERT_EQ(System().ActiveWindow(), Tile(41));
            if (c.otherProgramInBetween) {
                System().DeactivatedFromOutside();
                EXPECT_EQ(System().ActiveWindow(), nullptr);
                EXPECT_EQ(System().FocusWindow(), nullptr);
            }
            screen.ClearEvents();
            System().ActivatedFromOutside(Control());
            focusAfterActivation = System().FocusWindow();
            updateScreen = Button(IDC_UPDATE_SCREEN);
            // The window system made this activation itself: asking for it would echo it.
            EXPECT_TRUE(
                std::none_of(screen.events.begin(), screen.events.end(),
                             [](const std::string& e) { return e.starts_with("activate"); }))
                << ::testing::PrintToString(screen.events);
            // The press that follows must read a new grid, and must be seen to have run.
            std::filesystem::remove(folder.path() / "outfile05.txt");
            Key(c.key);
        },
    });
    EXPECT_EQ(focusAfterActivation, updateScreen);
    EXPECT_EQ(result, -1) << "the key ended the program";
    ASSERT_EQ(screen.messageBoxes.size(), 1u) << "the key did not press Update Screen";
    EXPECT_EQ(screen.messageBoxes[0].text, "outfile05.txt was not found.");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysAfterActivationFromOutside,
                         ::testing::Values(KeyCase{"Enter", VK_RETURN, false},
                                           KeyCase{"Space", VK_SPACE, false},
                                           KeyCase{"BareU", 'U', false},
                                           KeyCase{"EnterAfterAnotherProgram", VK_RETURN, true},
                                           KeyCase{"SpaceAfterAnotherProgram", VK_SPACE, true},
                                           KeyCase{"BareUAfterAnotherProgram", 'U', true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ActivationTest, AtStartTheControlWindowGetsExitBackAndEnterEndsTheProgram) {
    const INT_PTR result = Run({[&] {
        System().DeactivatedFromOutside();
        System().ActivatedFromOutside(Control());
        ASSERT_NE(Button(IDC_EXIT), nullptr);
        EXPECT_EQ(System().FocusWindow(), Button(IDC_EXIT));
        Key(VK_RETURN);
    }});
    EXPECT_EQ(result, IDOK);
}

TEST_F(ActivationTest, TheControlWindowHearsOfEveryChangeInThePlatformsOrder) {
    std::vector<std::string> heard;
    Run({[&] {
             dlg.messages.clear();
             ClickUpdateScreen();
         },
         [&] {
             System()
                 .DeactivatedFromOutside(); // from tile 41: the control window hears the program go
             System().ActivatedFromOutside(Control());
             System().ActivatedFromOutside(Control()); // a second report changes nothing
             System().ActivatedFromOutside(Tile(3));   // a click on a tile's square, say
             heard = dlg.messages;
         }});
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivated", "program deactivated",
                                               "program activated", "activated", "deactivated"}));
}

// While a modal box is open its owner is disabled: an activation of the owner goes on to the box,
// which the layer then has to ask for, since the window system activated the owner.
TEST_F(ActivationTest, ActivatingTheDisabledOwnerOfAnOpenBoxActivatesTheBox) {
    Run({[&] { PostMessageA(Control(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
         [&] {
             HWND about = System().ActiveWindow();
             ASSERT_NE(about, Control());
             System().DeactivatedFromOutside();
             screen.ClearEvents();
             System().ActivatedFromOutside(Control());
             EXPECT_EQ(System().ActiveWindow(), about);
             EXPECT_EQ(screen.events,
                       (std::vector<std::string>{"activate " + screen.NameOf(about)}));
             Key(VK_ESCAPE); // ends the About box
         }});
}

// The arrow keys move the focus between the control window's two buttons, one group, wrapping.
TEST_F(ActivationTest, ArrowKeysMoveTheFocusWithinTheGroupOfButtons) {
    std::vector<int> ids;
    auto record = [&] { ids.push_back(System().FocusWindow()->id); };
    Run({record, [&] { Key(VK_DOWN); }, record, [&] { Key(VK_RIGHT); }, record, [&] { Key(VK_UP); },
         record, [&] { Key(VK_LEFT); }, record});
    EXPECT_EQ(ids, (std::vector<int>{IDC_EXIT, IDC_UPDATE_SCREEN, IDC_EXIT, IDC_UPDATE_SCREEN,
                                     IDC_EXIT}));
}

// Keys as the platform's dialog manager takes them, with Update Screen or Exit focused and the
// grid file missing, so that each press of Update Screen shows one box.
struct KeyMessage {
    UINT message;
    UINT key;
    LPARAM flags = 0;
};

struct ChordCase {
    const char* name;
    int focusedButton;
    std::vector<KeyMessage> keys;
    std::size_t presses; // of Update Screen
    INT_PTR result;      // -1: still running when the keys ran out
};

class DialogKeys : public ActivationTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(DialogKeys, ActOnlyAsTheDialogManagerDoes) {
    const ChordCase& c = GetParam();
    std::filesystem::remove(folder.path() / "outfile05.txt");
    const INT_PTR result = Run({[&] {
        System().SetFocus(Button(c.focusedButton));
        for (const KeyMessage& k : c.keys)
            PostMessageA(System().FocusWindow(), k.message, k.key, k.flags);
    }});
    EXPECT_EQ(screen.messageBoxes.size(), c.presses);
    EXPECT_EQ(result, c.result);
}

constexpr LPARAM kRepeat = KF_LAYER_REPEAT;

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    ::testing::Values(
        ChordCase{"AltU", IDC_EXIT, {{WM_SYSKEYDOWN, 'U', KF_LAYER_ALT}}, 1, -1},
        ChordCase{"CtrlAltUIsNoMnemonic",
                  IDC_EXIT,
                  {{WM_SYSKEYDOWN, 'U', KF_LAYER_ALT | KF_LAYER_CTRL}},
                  0,
                  -1},
        ChordCase{"SuperAltXIsNoMnemonic",
                  IDC_UPDATE_SCREEN,
                  {{WM_SYSKEYDOWN, 'X', KF_LAYER_ALT | KF_LAYER_SUPER}},
                  0,
                  -1},
        ChordCase{
            "CtrlUIsNoMnemonic", IDC_UPDATE_SCREEN, {{WM_KEYDOWN, 'U', KF_LAYER_CTRL}}, 0, -1},
        ChordCase{"CtrlXIsNoMnemonic", IDC_EXIT, {{WM_KEYDOWN, 'X', KF_LAYER_CTRL}}, 0, -1},
        ChordCase{"SuperXIsNoMnemonic", IDC_EXIT, {{WM_KEYDOWN, 'X', KF_LAYER_SUPER}}, 0, -1},
        ChordCase{"BareX", IDC_UPDATE_SCREEN, {{WM_KEYDOWN, 'X'}}, 0, IDOK},
        ChordCase{
            "SpaceDownAlonePressesNothing", IDC_UPDATE_SCREEN, {{WM_KEYDOWN, VK_SPACE}}, 0, -1},
        ChordCase{"SpaceHeldPressesOnceOnRelease",
                  IDC_UPDATE_SCREEN,
                  {{WM_KEYDOWN, VK_SPACE},
                   {WM_KEYDOWN, VK_SPACE, kRepeat},
                   {WM_KEYDOWN, VK_SPACE, kRepeat},
                   {WM_KEYDOWN, VK_SPACE, kRepeat},
                   {WM_KEYUP, VK_SPACE}},
                  1,
                  -1},
        ChordCase{"SpaceOnExitEndsOnRelease",
                  IDC_EXIT,
                  {{WM_KEYDOWN, VK_SPACE}, {WM_KEYDOWN, VK_SPACE, kRepeat}, {WM_KEYUP, VK_SPACE}},
                  0,
                  IDOK},
        ChordCase{"SpaceLetGoAfterTheFocusMovedPressesNothing",
                  IDC_UPDATE_SCREEN,
                  {{WM_KEYDOWN, VK_SPACE}, {WM_KEYDOWN, VK_TAB}, {WM_KEYUP, VK_SPACE}},
                  0,
                  -1},
        ChordCase{"SpaceUpWithoutDownPressesNothing", IDC_EXIT, {{WM_KEYUP, VK_SPACE}}, 0, -1}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
