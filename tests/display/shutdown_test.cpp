#include "DisplayTest.h"
#include "XvfbServer.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

namespace {

using ::PrintTo;

constexpr std::chrono::milliseconds kEndLimit{1'000};

struct Ending {
    const char* name;
    const char* keys; // none: a click on Exit
};

class Shutdown : public DisplayTest, public testing::WithParamInterface<Ending> {};

// Enter right after start presses Exit, which holds the focus.
TEST_P(Shutdown, ProgramEndsWithinASecondLeavingNoWindow) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    if (GetParam().keys == nullptr)
        ASSERT_NO_FATAL_FAILURE(ClickExit());
    else
        Input().Key(GetParam().keys);
    EXPECT_TRUE(Program().EndsWithin(kEndLimit));
}

INSTANTIATE_TEST_SUITE_P(Ways, Shutdown,
                         testing::Values(Ending{"EnterAtStart", "Return"},
                                         Ending{"Escape", "Escape"}, Ending{"AltF4", "alt+F4"},
                                         Ending{"ExitButton", nullptr}),
                         ParamName{});

// The close box belongs to the window manager's frame: a click on it makes the manager send
// WM_DELETE_WINDOW. This test brings its own X server, so that no other test runs under a
// window manager.
class ShutdownUnderWindowManager : public DisplayTest {
protected:
    // Only a close button in the title bar, so it is the one small square there.
    void WriteOpenboxConfig() {
        WriteTextToFile(Root() / "rc.xml", "<?xml version=\"1.0\"?>\n"
                                           "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                           "  <theme><titleLayout>LC</titleLayout></theme>\n"
                                           "</openbox_config>\n");
    }

    // Windows under a frame, depth first.
    static void CollectDescendants(X11Display& display, std::uint32_t window,
                                   std::vector<XWindowState>& found) {
        for (XWindowState& child : display.Children(window)) {
            const std::uint32_t id = child.id;
            found.push_back(std::move(child));
            CollectDescendants(display, id, found);
        }
    }
};

TEST_F(ShutdownUnderWindowManager, CloseBoxEndsTheProgramWithinASecond) {
    XvfbServer server;
    X11Display display(server.DisplayName());
    WriteOpenboxConfig();
    ChildLaunch manager;
    manager.argv = {"openbox", "--config-file", (Root() / "rc.xml").string()};
    manager.environment = {{"DISPLAY", server.DisplayName()}};
    manager.logFile = Root() / "openbox.log";
    ChildProcess openbox(manager);
    ASSERT_TRUE(WaitUntil(
        [&] { return display.HasProperty(display.Root(), "_NET_SUPPORTING_WM_CHECK"); }, kPatience))
        << "openbox did not start";

    VestrelLaunch launch = DefaultLaunch();
    launch.displayName = server.DisplayName();
    launch.underWindowManager = true;
    PlaceExecutable(launch.executable);
    VestrelProgram program(display, launch);
    const std::optional<XWindowState> control =
        program.WaitFor([](const XWindowState& w) { return w.mapped && w.role == "CDialog"; });
    ASSERT_TRUE(control) << "the control window did not appear";

    // The frame is the top-level window that holds the control window; its close button is the
    // small square at the right of its title bar, above the control window.
    std::optional<XWindowState> closeButton;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const XWindowState& frame : display.TopLevelWindows()) {
                std::vector<XWindowState> inside;
                CollectDescendants(display, frame.id, inside);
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

    XInput(server.DisplayName())
        .Click(closeButton->x + closeButton->width / 2, closeButton->y + closeButton->height / 2);
    EXPECT_TRUE(program.EndsWithin(kEndLimit));
}

} // namespace
