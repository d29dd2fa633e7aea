#pragma once

// A test that starts Vestrel on a desktop of its own, with what the tests of each desktop judge:
// the stacking a person sees and the windows that stand for the program in a taskbar.
#include "BoardFiles.h"
#include "BoardGeometry.h"
#include "DisplayTest.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

inline const std::array<std::string, 6>& kWords = kWordsCrossingUnlike;
// Every word backwards, so that the second press changes every tile's picture.
inline const std::array<std::string, 6> kReversedWords = {"gfedcba", "nmlkjih", "utsrqpo",
                                                          "wvzyxwv", "yxwvzyx", "vzyxwvz"};

class OnADesktop : public DisplayTest {
protected:
    // Mod3, which no key of the usual keymaps sets: locked, it changes no key a test types.
    static constexpr std::uint8_t kHandoverMark = 1 << 5;

    // On a scaled desktop the start board's pixels are the test's to judge: the board's looks
    // are the layout's at scale 1.
    void StartOn(DesktopKind kind, double scale = 1, XScaling xScaling = XScaling::ByThePrograms) {
        // Only the test of the start state refuses shadows over the board, so that they fail
        // that one test, not all.
        AllowShadowsOnTheBoard();
        ASSERT_NO_FATAL_FAILURE(StartDesktop(kind, scale, xScaling));
        ASSERT_NO_FATAL_FAILURE(StartVestrelOnTheDesktop(scale == 1));
    }

    // On a screen set up for the test the board stands where its monitors put it: the test
    // judges its place, not its looks.
    void StartOn(DesktopKind kind, const ScreenSetup& screen, double scale) {
        AllowShadowsOnTheBoard();
        ASSERT_NO_FATAL_FAILURE(StartDesktop(kind, screen, scale));
        ASSERT_NO_FATAL_FAILURE(StartVestrelOnTheDesktop(false));
    }

    // Starts Vestrel, judging the start board's looks where asked, and waits until it holds the
    // keyboard.
    void StartVestrelOnTheDesktop(bool judgeStartBoard) {
        const DesktopKind kind = Desktop().Kind();
        // Where the desktop hands XWayland the keyboard (see HandsOverTheKeyboard), a key typed
        // before the handover may lose its modifiers, as no person's does: the test waits for
        // it. The handover replaces the server's modifier state, so a lock the test sets before
        // the program has a window is gone once the control window has the keyboard.
        const bool handover = Desktop().HandsOverTheKeyboard();
        if (handover)
            Display().LockModifiers(kHandoverMark);
        WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
        WriteGridFile(Work(), kWords);
        if (judgeStartBoard)
            ASSERT_NO_FATAL_FAILURE(StartVestrel());
        else
            ASSERT_NO_FATAL_FAILURE(LaunchVestrel(DefaultLaunch()));
        // A person clicks once the program holds the keyboard; until then a loaded window
        // manager may still be framing and placing the control window the click aims at.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::optional<XWindowState> control = Program().ControlWindow();
                return control && Display().InputFocus() == control->id;
            },
            kPatience))
            << "the control window never took the keyboard";
        // sway shows the control window centred for a moment before the program puts it at its
        // place; a person aims at it once it is there.
        if (kind == DesktopKind::Sway) {
            const int left = static_cast<int>(std::lround(kControlLeft * Desktop().ProgramScale()));
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const std::optional<XWindowState> control = Program().ControlWindow();
                    return control && OuterRectangle(*control).left == left;
                },
                kPatience))
                << "the control window never came to its place";
        }
        if (handover) {
            ASSERT_TRUE(WaitUntil(
                [&] { return (Display().LockedModifiers() & kHandoverMark) == 0; }, kPatience))
                << NameOf(kind) << " never handed XWayland the keyboard for the control window";
        }
    }

    std::optional<XWindowState> Control() {
        std::optional<XWindowState> control = Program().ControlWindow();
        EXPECT_TRUE(control) << "no control window";
        return control;
    }

    // What the stacking gets wrong that a person would see: every tile lies above the control
    // window, tile 41 above all, and where two tiles share a square the vertical word's tile
    // (the higher index) lies above.
    std::string StackingFaults() {
        std::map<std::string, int> place;
        const std::vector<XWindowState> windows = Program().Windows();
        for (std::size_t i = 0; i < windows.size(); ++i)
            place[windows[i].role] = static_cast<int>(i);
        const auto placeOf = [&](int k) { return place[RoleOfTile(k)]; };
        std::string belowControl, aboveTile41, faults;
        for (int k = 0; k < kTileCount; ++k) {
            if (placeOf(k) > place["CDialog"])
                belowControl += " " + std::to_string(k);
            if (k != 41 && placeOf(k) < placeOf(41))
                aboveTile41 += " " + std::to_string(k);
            for (int j = 0; j < k; ++j)
                if (SquareOfTile(j) == SquareOfTile(k) && placeOf(j) < placeOf(k))
                    faults += "\n  tile " + std::to_string(j) + " lies above tile " +
                              std::to_string(k) + " on their square";
        }
        // i3 and sway raise the floating window they focus above all others, the control window
        // over the windows it owns too, and take no program's restacking of a floating window.
        // The control window stands clear of the board, so a person sees no difference.
        if (!belowControl.empty() && Desktop().Kind() != DesktopKind::I3 &&
            Desktop().Kind() != DesktopKind::Sway)
            faults += "\n  tiles below the control window:" + belowControl;
        // sway stacks windows in the order it maps them, the order in which XWayland hands it
        // their first pictures, and raises one only as it focuses it: the program restacks only
        // windows that overlap. Tile 41 comes out on top as it takes the keyboard at a press.
        if (!aboveTile41.empty() && Desktop().Kind() != DesktopKind::Sway)
            faults += "\n  tiles above tile 41:" + aboveTile41;
        return faults;
    }

    // Only the control window may have a taskbar entry: every other window of the program is
    // owned by it, so window managers list it under the control window, or not at all.
    std::string OwnershipFaults() {
        const std::optional<XWindowState> control = Control();
        if (!control)
            return "\n  no control window";
        std::string faults;
        if (control->skipTaskbar)
            faults += "\n  the control window has no taskbar entry";
        for (const XWindowState& w : Program().Windows()) {
            if (!w.mapped || w.overrideRedirect || w.id == control->id)
                continue;
            const std::string name = w.role + " \"" + w.name + "\"";
            // The window manager wlroots runs for sway writes a window's states anew as it maps
            // it, with none but its own four (modal, fullscreen, maximised, hidden), and sway
            // lists every window to a bar's taskbar alike: no X program can leave one out.
            if (Desktop().Kind() != DesktopKind::Sway && !w.skipTaskbar)
                faults += "\n  " + name + " has a taskbar entry";
            if (Desktop().Kind() != DesktopKind::Sway && !w.skipPager)
                faults += "\n  " + name + " shows in the pager";
            if (w.transientFor != control->id)
                faults += "\n  " + name + " is not transient for the control window";
        }
        return faults;
    }

    void PressAndWaitFor(const std::array<std::string, 6>& words) {
        ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
        ASSERT_TRUE(WaitForBoard(GridLooks(words)));
    }
};

// How long a test watches for a change that must not come.
inline constexpr std::chrono::milliseconds kAWhile{1000};

inline std::vector<DesktopKind> DesktopsWithAWindowManager() {
    std::vector<DesktopKind> kinds;
    std::copy_if(kAllDesktops.begin(), kAllDesktops.end(), std::back_inserter(kinds),
                 [](DesktopKind kind) { return kind != DesktopKind::BareXvfb; });
    return kinds;
}
