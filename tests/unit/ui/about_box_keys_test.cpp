// The About box's keyboard, as the dialog manager gives it: OK holds the focus and is the default
// button; the arrow keys and Tab find no other control to move to.
#include "ScriptedBackend.h"
#include "TempWorkingFolder.h"
#include "WindowSystem.h"
#include "app/CBoardApp.h"
#include "res/VestrelResources.h"
#include "ui/CAboutDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One run of the box: the keys to post, how DoModal must end, and the text of the one message box
// expected, or null when none may appear.
struct AboutKeyCase {
    const char* name;
    std::vector<std::pair<UINT, UINT>> keys; // message and key, one after another
    INT_PTR expectedResult;                  // -1: still open when the input ran out
    const char* expectedMessage;
};

class AboutBoxKeys : public ::testing::TestWithParam<AboutKeyCase> {
protected:
    // Set before any dialog is made, so that the box finds its template among Vestrel's resources.
    void SetUp() override { AfxSetResourceModule(&VestrelResourceModule()); }

    TempWorkingFolder folder;
    ScriptedBackend screen;
    CBoardApp app;
};

TEST_P(AboutBoxKeys, EndTheBoxOnlyAsTheDialogManagerDoes) {
    const AboutKeyCase& c = GetParam();
    int focusId = 0;
    // The steps are only queued here and run while DoModal waits for input. The focus must be
    // looked up inside the step, since the box has no window yet when the script is built.
    for (const std::pair<UINT, UINT>& step : c.keys)
        screen.script.push_back([&, message = step.first, key = step.second] {
            HWND focus = WindowSystem::Instance().FocusWindow();
            // 0 stands for no focus at all and differs from IDOK, so the check below fails in that
            // case too.
            focusId = focus != nullptr ? focus->id : 0;
            PostMessageA(focus, message, key, message == WM_SYSKEYDOWN ? KF_LAYER_ALT : 0);
        });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), c.expectedResult);
    // Each step overwrites focusId just before it posts its key. In ArrowsAndTabStayOnOk the last
    // value is thus the one taken as Enter is posted.
    EXPECT_EQ(focusId, IDOK) << "OK lost the focus";
    if (c.expectedMessage == nullptr) {
        EXPECT_TRUE(screen.messageBoxes.empty());
    } else {
        // The count is asserted first because the next line indexes the list.
        ASSERT_EQ(screen.messageBoxes.size(), 1u);
        EXPECT_EQ(screen.messageBoxes[0].text, c.expectedMessage);
    }
}

// Space needs both messages because a button is clicked when the key is released. The cases
// expecting -1 post a key that must not close the box, so the input runs out with it still open.
INSTANTIATE_TEST_SUITE_P(
    Keys, AboutBoxKeys,
    ::testing::Values(AboutKeyCase{"Enter", {{WM_KEYDOWN, VK_RETURN}}, IDOK, nullptr},
                      AboutKeyCase{"Space", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, IDOK,
                                   nullptr},
                      AboutKeyCase{"Escape", {{WM_KEYDOWN, VK_ESCAPE}}, IDCANCEL, nullptr},
                      AboutKeyCase{"AltF4", {{WM_SYSKEYDOWN, VK_F4}}, IDCANCEL, nullptr},
                      AboutKeyCase{"ArrowsAndTabStayOnOk",
                                   {{WM_KEYDOWN, VK_DOWN},
                                    {WM_KEYDOWN, VK_LEFT},
                                    {WM_KEYDOWN, VK_TAB},
                                    {WM_KEYDOWN, VK_RETURN}},
                                   IDOK,
                                   nullptr},
                      AboutKeyCase{"ALetterIsNoMnemonic", {{WM_KEYDOWN, 'O'}}, -1, nullptr},
                      AboutKeyCase{
                          "F1AsksForHelp", {{WM_KEYDOWN, VK_F1}}, -1, "Failed to launch help."}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
