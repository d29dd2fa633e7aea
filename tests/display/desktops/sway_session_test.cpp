// What the program asks of sway for its own windows lasts only as long as it runs: sway's least
// size for floating windows, lifted so that the tiles keep their 60 pixels, is back once the
// program has ended, and another program's small fixed-size window is widened to it again.
#include "OnADesktop.h"
#include "support/WaitUntil.h"

namespace {

class SwaySession : public OnADesktop {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(DesktopKind::Sway));
    }

    // Shows a window of another program, 40 pixels wide and of fixed size, as dialogs are, which
    // sway floats; once sway shows it (it then takes commands for it), gives its width.
    std::uint32_t ShowSmallWindow(const std::string& name) {
        const std::uint32_t window = Display().MapFixedSizeWindow(name, 700, 100, 40, 30);
        EXPECT_TRUE(WaitUntil(
            [&] {
                return Desktop().SwayCommand("[id=" + std::to_string(window) + "] mark " + name);
            },
            kPatience))
            << "sway never showed " << name;
        return window;
    }

    int WidthOf(std::uint32_t window) {
        for (const XWindowState& w : Display().TopLevelWindows())
            if (w.id == window)
                return w.width;
        return 0;
    }
};

TEST_F(SwaySession, TheLeastSizeOfFloatingWindowsIsBackOnceTheProgramHasEnded) {
    const std::uint32_t during = ShowSmallWindow("during");
    EXPECT_FALSE(WaitUntil([&] { return WidthOf(during) != 40; }, kAWhile))
        << "while the program ran, sway widened a window to " << WidthOf(during);
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    RequestClose(*control);
    ASSERT_TRUE(Program().EndsNormally());
    // sway's own least width, as the session had it before.
    const std::uint32_t after = ShowSmallWindow("after");
    EXPECT_TRUE(WaitUntil([&] { return WidthOf(after) == 75; }, kPatience))
        << "after the program, sway left a window " << WidthOf(after) << " pixels wide";
}

} // namespace
