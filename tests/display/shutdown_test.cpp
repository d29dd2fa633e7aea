#include "DisplayTest.h"
#include "support/WaitUntil.h"

#include <cstdlib>
#include <string>

namespace {

using ::PrintTo;

struct Ending {
    const char* name;
    const char* keys; // none: a click on Exit
};

class Shutdown : public DisplayTest, public testing::WithParamInterface<Ending> {};

// Enter right after start presses Exit, which holds the focus.
TEST_P(Shutdown, ProgramEndsLeavingNoWindow) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    if (GetParam().keys == nullptr)
        ASSERT_NO_FATAL_FAILURE(ClickExit());
    else
        Input().Key(GetParam().keys);
    EXPECT_TRUE(Program().EndsNormally());
}

INSTANTIATE_TEST_SUITE_P(Ways, Shutdown,
                         testing::Values(Ending{"EnterAtStart", "Return"},
                                         Ending{"Escape", "Escape"}, Ending{"AltF4", "alt+F4"},
                                         Ending{"ExitButton", nullptr}),
                         ParamName{});

// The close box belongs to the window manager's frame: a click on it makes the manager send
// WM_DELETE_WINDOW. The test brings a desktop of its own, so that no other test runs under a
// window manager.
class ShutdownUnderWindowManager : public DisplayTest {
protected:
    // Windows under a frame, depth first.
    void CollectDescendants(std::uint32_t window, std::vector<XWindowState>& found) {
        for (XWindowState& child : Display().Children(window)) {
            const std::uint32_t id = child.id;
            found.push_back(std::move(child));
            CollectDescendants(id, found);
        }
    }
};

TEST_F(ShutdownUnderWindowManager, CloseBoxEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartDesktop(DesktopKind::Openbox));
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    const std::optional<XWindowState> control = Program().ControlWindow();
    ASSERT_TRUE(control) << "the control window did not appear";

    // The frame is the top-level window that holds the control window; openbox's title bar ends
    // with the close button, the rightmost small square above the control window.
    std::optional<XWindowState> closeButton;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const XWindowState& frame : Display().TopLevelWindows()) {
                std::vector<XWindowState> inside;
                CollectDescendants(frame.id, inside);
                if (std::none_of(inside.begin(), inside.end(),
                                 [&](const auto& w) { return w.id == control->id; }))
                    continue;
                for (const XWindowState& w : inside)
                    if (w.mapped && w.width == w.height && w.width >= 8 && w.width <= 32 &&
                        w.y + w.height <= control->y && (!closeButton || w.x > closeButton->x))
                        closeButton = w;
            }
            return closeButton.has_value();
        },
        kPatience))
        << "no close button in the control window's frame";

    Input().Click(closeButton->x + closeButton->width / 2,
                  closeButton->y + closeButton->height / 2);
    EXPECT_TRUE(Program().EndsNormally());
}

// The X server can go away under a running Vestrel: the session ends, a remote display's link
// breaks. Qt then ends the program itself, which must go without a crash, here with the box of a
// press (no grid file) open in its own loop.
class ShutdownWithTheServer : public DisplayTest {};

TEST_F(ShutdownWithTheServer, ProgramEndsWithoutACrashWhenTheXServerGoesAway) {
    ASSERT_NO_FATAL_FAILURE(StartDesktop(DesktopKind::BareXvfb));
    // Qt ends the process with exit() from inside its event loop, so Qt's own teardown does not
    // run and what its font cache held from fontconfig is never freed: not a leak of a program
    // that goes on. The sanitizer still reports any fault on the way out.
    VestrelLaunch launch = DefaultLaunch();
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    launch.environment["ASAN_OPTIONS"] =
        std::string(sanitizerOptions != nullptr ? sanitizerOptions : "") + ":detect_leaks=0";
    ASSERT_NO_FATAL_FAILURE(StartVestrel(launch, StartLooks()));
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    ASSERT_TRUE(WaitUntil([&] { return !Program().OpenBoxes().empty(); }, kPatience))
        << "no box after a press without a grid file";
    const std::optional<ChildExit> exit = EndDesktopUnderVestrel();
    ASSERT_TRUE(exit) << "Vestrel still ran after its X server had gone";
    EXPECT_FALSE(exit->signalled) << "Vestrel was ended by signal " << exit->code;
}

} // namespace
