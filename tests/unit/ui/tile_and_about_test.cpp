/*
 * Checks single tiles and the About box: run-time classes, painting with and without a slot name
 * or owner, the keys that hide a tile, and the system command that opens the box. RunControlWindow
 * queues its steps in the backend's script and opens a real control window, whose modal loop runs
 * them in turn. A step that opens the About box blocks inside a second modal loop, so what should
 * happen there must be put at the front of the script first. Repaints and posted keys take effect
 * after the step that asked for them, so results are checked in a later step or after the loop.
 */
#include "BmpWriter.h"
#include "ScriptedBackend.h"
#include "TempWorkingFolder.h"
#include "WindowSystem.h"
#include "app/CBoardApp.h"
#include "res/VestrelResources.h"
#include "ui/CAboutDlg.h"
#include "ui/CBoardDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr char kNoWindowUtf8[] = "Нет окна !pWnd";
constexpr char kNoPictureUtf8[] = "Нет рисунка m_strBitmap.GetLength() < 0";
constexpr std::uint32_t kStartColour = 0xFF336699u;

// The tile's whole surface shows the one colour.
testing::AssertionResult ShowsOnly(const CWnd& tile, std::uint32_t colour) {
    const PixelImage& surface = *tile.m_hWnd->surface;
    // The size comes first because an empty surface has no wrong pixel and would otherwise pass.
    if (surface.width != 60 || surface.height != 60)
        return testing::AssertionFailure()
               << "the surface is " << surface.width << " x " << surface.height;
    const auto other = std::find_if(surface.pixels.begin(), surface.pixels.end(),
                                    [colour](std::uint32_t p) { return p != colour; });
    if (other == surface.pixels.end())
        return testing::AssertionSuccess();
    // The index counts along the rows of 60, so pixel 61 is x = 1, y = 1.
    return testing::AssertionFailure()
           << std::hex << "pixel " << std::dec << (other - surface.pixels.begin()) << " is "
           << std::hex << *other << ", not " << colour;
}

class TileTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetResourceModule(&VestrelResourceModule());
        WriteBytesToFile(folder.path() / "StartN.bmp",
                         MakeSolidBmp(4, 4, kStartColour & 0xFFFFFFu));
    }

    // Opens the control window as start-up does, then runs the steps while its loop waits.
    void RunControlWindow(std::initializer_list<std::function<void(CBoardDlg&)>> steps) {
        CBoardDlg dlg;
        app.m_pMainWnd = &dlg;
        // Each entry keeps its own copy of the step but refers to dlg, a local, so the steps may
        // run only while DoModal below is running.
        for (const auto& step : steps)
            screen.script.push_back([&dlg, step] { step(dlg); });
        dlg.DoModal();
        // dlg is about to be destroyed, and the application must not keep a pointer to it.
        app.m_pMainWnd = nullptr;
    }

    TempWorkingFolder folder;
    ScriptedBackend screen;
    CBoardApp app;
};

TEST_F(TileTest, RunTimeClassesAreNamedAfterTheirSlotAndDeriveFromCDialog) {
    struct Case {
        const CRuntimeClass* runtimeClass;
        const char* name;
        UINT templateId;
    };
    // Template ids follow the slot number from 129: slot 9 is 138, slot 10 is 139 and slot 41 is
    // 170. The samples sit at both ends and on either side of the change of tens letter.
    for (const Case& c : {Case{RUNTIME_CLASS(CPaiAaa), "CPaiAaa", 129},
                          Case{RUNTIME_CLASS(CPaiAaj), "CPaiAaj", 138},
                          Case{RUNTIME_CLASS(CPaiAba), "CPaiAba", 139},
                          Case{RUNTIME_CLASS(CPaiAeb), "CPaiAeb", 170}}) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.runtimeClass->m_lpszClassName, c.name);
        // A tile class adds no data of its own to CDialog; the tile's picture is held in the
        // dialog's slots.
        EXPECT_EQ(c.runtimeClass->m_nObjectSize, int(sizeof(CDialog)));
        EXPECT_EQ(c.runtimeClass->m_wSchema, 0xFFFFu);
        // Null because the class is dynamic without being creatable through its run-time class.
        EXPECT_EQ(c.runtimeClass->m_pfnCreateObject, nullptr);
        EXPECT_EQ(c.runtimeClass->GetBaseClass(), RUNTIME_CLASS(CDialog));
    }
    EXPECT_EQ(CPaiAba::IDD, 139u);
    EXPECT_EQ(CPaiAeb::IDD, 170u);
}

// The repaint erases the tile to its face, and with no name to draw from the picture stays off it.
TEST_F(TileTest, AnEmptySlotNameReportsOnEveryPaintAndDrawsNothing) {
    RunControlWindow({[&](CBoardDlg& dlg) {
                          EXPECT_TRUE(ShowsOnly(dlg.m_tiles.Get<3>(), kStartColour));
                          dlg.m_slots[3].m_strBitmap.Empty();
                          // This only marks the tile for painting. The box and the bare face
                          // appear once the step has returned, so the next step looks at them.
                          // Tile 4 is repainted as well, to show that the fault stays with slot 3.
                          dlg.m_tiles.Get<3>().Invalidate();
                          dlg.m_tiles.Get<4>().Invalidate();
                      },
                      [&](CBoardDlg& dlg) {
                          EXPECT_TRUE(ShowsOnly(dlg.m_tiles.Get<3>(), kDialogFaceColour));
                          EXPECT_TRUE(ShowsOnly(dlg.m_tiles.Get<4>(), kStartColour));
                          // The second repaint is what separates a report on every paint from a
                          // report on the first one only.
                          dlg.m_tiles.Get<3>().Invalidate();
                      }});
    ASSERT_EQ(screen.messageBoxes.size(), 2u) << "one box per paint of tile 3, none for tile 4";
    for (const auto& box : screen.messageBoxes) {
        EXPECT_EQ(box.text, kNoPictureUtf8);
        EXPECT_EQ(box.caption, std::string(AfxGetAppName()));
        EXPECT_EQ(box.type, MB_OK);
        EXPECT_EQ(box.ownerName, "CPaiAad");
    }
}

TEST_F(TileTest, ATileWithoutOwnerReportsAndDrawsNothing) {
    CPaiAaf orphan;
    orphan.Create(CPaiAaf::IDD, nullptr);
    orphan.SetWindowPos(nullptr, 0, 0, 60, 60, SWP_SHOWWINDOW);
    // No modal loop runs here, so the test empties the message queue itself; the paint caused by
    // showing the tile is among these messages.
    while (WindowSystem::Instance().DispatchOne()) {
    }
    ASSERT_EQ(screen.messageBoxes.size(), 1u);
    EXPECT_EQ(screen.messageBoxes[0].text, kNoWindowUtf8);
    EXPECT_TRUE(ShowsOnly(orphan, kDialogFaceColour));
}

TEST_F(TileTest, EnterOrEscapeOnTheActiveTileHidesItUntilTheNextRefresh) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        // Both flags start false and live outside the steps, so a step that never ran fails the
        // test, and the results outlast the dialog.
        bool hiddenAfterKey = false;
        bool shownAfterRefresh = false;
        folder.Write("outfile05.txt", "abcdefg\r\n");
        RunControlWindow(
            {[&](CBoardDlg& dlg) {
                 // SendMessage returns after the refresh is complete, so FocusWindow below already
                 // belongs to tile 41. A posted command would still be waiting, and the key would
                 // go to the control window's button.
                 dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UPDATE_SCREEN, BN_CLICKED));
                 // Tile 41 is active after a refresh, so the key goes to it.
                 PostMessageA(WindowSystem::Instance().FocusWindow(), WM_KEYDOWN, key, 0);
             },
             [&](CBoardDlg& dlg) {
                 // The key has been handled between the two steps. The second refresh must show
                 // the tile again although its window was hidden, not destroyed.
                 hiddenAfterKey = !dlg.m_tiles.Get<41>().IsWindowVisible();
                 dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UPDATE_SCREEN, BN_CLICKED));
                 shownAfterRefresh = dlg.m_tiles.Get<41>().IsWindowVisible();
             }});
        EXPECT_TRUE(hiddenAfterKey);
        EXPECT_TRUE(shownAfterRefresh);
    }
}

struct SysCommandCase {
    UINT id;
    bool opensAbout;
};

class SystemCommand : public TileTest, public ::testing::WithParamInterface<SysCommandCase> {};

// The command is compared without its low four bits, which the platform keeps for itself: 0x001F
// becomes 0x0010 and opens the box, while 0x0020 stays different.
TEST_P(SystemCommand, OpensTheAboutBoxOnlyForItsOwnIdWhateverTheLowFourBits) {
    bool aboutSeen = false;
    bool controlDisabledMeanwhile = false;
    RunControlWindow({[&](CBoardDlg& dlg) {
        // Goes to the front so that the About box's own loop picks it up while SendMessage below
        // is blocked. For an id that opens nothing, the control window's loop runs it later, finds
        // no such window and leaves both flags false.
        screen.script.push_front([&] {
            for (HWND w : WindowSystem::Instance().TopLevelWindows())
                if (w->text == "About Vestrel") {
                    aboutSeen = true;
                    controlDisabledMeanwhile = !dlg.IsWindowEnabled();
                    // OK has the focus, so Enter closes the box and lets SendMessage return.
                    PostMessageA(WindowSystem::Instance().FocusWindow(), WM_KEYDOWN, VK_RETURN, 0);
                }
        });
        dlg.SendMessage(WM_SYSCOMMAND, GetParam().id, 0);
    }});
    EXPECT_EQ(aboutSeen, GetParam().opensAbout);
    EXPECT_EQ(controlDisabledMeanwhile, GetParam().opensAbout);
}

INSTANTIATE_TEST_SUITE_P(Ids, SystemCommand,
                         ::testing::Values(SysCommandCase{0x0010, true},
                                           SysCommandCase{0x0011, true},
                                           SysCommandCase{0x001F, true},
                                           SysCommandCase{0x0020, false},
                                           SysCommandCase{SC_MOVE, false}));

TEST_F(TileTest, AboutBoxIsCentredOverTheControlWindowWithItsOwnControls) {
    CRect aboutRect, controlRect;
    std::vector<std::string> texts;
    RunControlWindow({[&](CBoardDlg& dlg) {
        // Measured before the box opens, for the comparison after both windows are gone.
        dlg.GetWindowRect(&controlRect);
        screen.script.push_front([&] {
            CWnd* about = CWnd::GetActiveWindow();
            about->GetWindowRect(&aboutRect);
            for (HWND c : WindowSystem::Instance().Children(about->m_hWnd))
                texts.emplace_back(c->text.view());
            EXPECT_EQ(WindowSystem::Instance().FocusWindow()->id, IDOK);
            PostMessageA(about->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    }});
    EXPECT_EQ(aboutRect.Width(), 353);
    EXPECT_EQ(aboutRect.Height(), 89);
    // Centred to the pixel, within the rounding of an odd difference in width.
    EXPECT_NEAR(aboutRect.left + aboutRect.Width() / 2, controlRect.left + controlRect.Width() / 2,
                1);
    EXPECT_NEAR(aboutRect.top + aboutRect.Height() / 2, controlRect.top + controlRect.Height() / 2,
                1);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Vestrel Version 1.0", "OK"}));
}

} // namespace
