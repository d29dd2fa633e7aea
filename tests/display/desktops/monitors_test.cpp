// The program's screen is the primary monitor's: the board and the control window stand where
// the layout says, measured from the primary's top-left, on monitor layouts users have, and the
// control window and the About box lie inside the work area a panel leaves. Each case starts a
// desktop of its own on a screen of its own.
#include "OnADesktop.h"

#include <sstream>
#include <unistd.h>

namespace {

using ::PrintTo;

// A length of a monitor as users have it at scale 1, in the pixels of one at the scale.
int Scaled(int pixels, double scale) {
    return static_cast<int>(pixels * scale);
}

// Two monitors side by side, the primary on the right: a laptop beside an external screen.
ScreenSetup PrimaryOnTheRight(double s) {
    const int w = Scaled(1280, s), h = Scaled(1024, s);
    return {.width = 2 * w,
            .height = h,
            .monitors = {{"external", 0, 0, w, h, false}, {"laptop", w, 0, w, h, true}}};
}

ScreenSetup PrimaryOnTheLeft(double s) {
    const int w = Scaled(1280, s), h = Scaled(1024, s);
    return {.width = 2 * w,
            .height = h,
            .monitors = {{"laptop", 0, 0, w, h, true}, {"external", w, 0, w, h, false}}};
}

// A 1920x1080 monitor lowered by 360 pixels beside a primary 1280x1024: the root's (100, 40),
// where the board begins, lies on no monitor.
ScreenSetup BoardsPlaceOnNoMonitor(double s) {
    const int w = Scaled(1920, s), h = Scaled(1080, s), down = Scaled(360, s);
    return {.width = w + Scaled(1280, s),
            .height = down + h,
            .monitors = {{"external", 0, down, w, h, false},
                         {"laptop", w, 0, Scaled(1280, s), Scaled(1024, s), true}}};
}

// One screen with a 40-pixel panel along its bottom, which the control window's template place
// reaches under.
ScreenSetup ScreenWithAPanel(int width, int height) {
    return {.width = width, .height = height, .panelHeight = 40};
}

struct ScreenCase {
    const char* name;
    DesktopKind kind;
    double scale;
    ScreenSetup screen;
    bool openAboutBox = false;
};

// The primary monitor's rectangle less the panel, in the screen's pixels.
XRectangleArea PrimaryWorkArea(const ScreenSetup& screen) {
    for (const TestMonitor& m : screen.monitors)
        if (m.primary)
            return {m.x, m.y, m.width, m.height};
    return {0, 0, screen.width, screen.height - screen.panelHeight};
}

// Empty when the rectangle lies wholly inside the area, else where it reaches out.
std::string ReachesOut(const Rectangle& r, const XRectangleArea& area) {
    std::ostringstream faults;
    if (r.left < area.left || r.top < area.top || r.left + r.width > area.left + area.width ||
        r.top + r.height > area.top + area.height)
        faults << "(" << r.left << ", " << r.top << ") to (" << r.left + r.width << ", "
               << r.top + r.height << ") reaches out of the work area (" << area.left << ", "
               << area.top << ") to (" << area.left + area.width << ", " << area.top + area.height
               << ")";
    return faults.str();
}

class OnMonitors : public OnADesktop, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        if (!GetParam().screen.monitors.empty() && geteuid() != 0)
            GTEST_SKIP() << "Xorg, which lays out monitors, runs only as root";
        ASSERT_NO_FATAL_FAILURE(StartOn(GetParam().kind, GetParam().screen, GetParam().scale));
    }
};

TEST_P(OnMonitors, TheBoardStandsOnThePrimaryAndTheDialogsInsideItsWorkArea) {
    const ScreenCase& c = GetParam();
    const XRectangleArea work = PrimaryWorkArea(c.screen);
    const TileSquare origin{work.left, work.top};
    std::string off;
    EXPECT_TRUE(WaitUntil(
        [&] { return (off = Program().TilesOffTheirSquares(c.scale, origin)).empty(); }, kPatience))
        << off;

    // Where the template's place fits, the window stands there; where it reaches under the
    // panel, it is moved up onto it, and no further than a pixel of the program's (a scaled
    // desktop's work area need not end on one).
    const int left = origin.x + OnScreen(kControlLeft, c.scale);
    const int top = origin.y + OnScreen(kControlTop, c.scale);
    Rectangle control{};
    const bool placed = WaitUntil(
        [&] {
            const std::optional<XWindowState> window = Program().ControlWindow();
            if (!window)
                return false;
            control = OuterRectangle(*window);
            const bool fits = top + control.height <= work.top + work.height;
            const double gap = work.top + work.height - (control.top + control.height);
            return control.left == left && (fits ? control.top == top : gap >= 0 && gap < c.scale);
        },
        kPatience);
    EXPECT_TRUE(placed) << "the control window stands at (" << control.left << ", " << control.top
                        << "), " << control.width << " x " << control.height;
    EXPECT_EQ(ReachesOut(control, work), "");

    if (!c.openAboutBox)
        return;
    ASSERT_TRUE(OpenSystemMenu(nullptr));
    Input().Key("Up Return");
    ASSERT_TRUE(WaitForAboutBox()) << "the About box did not open";
    std::string outside;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<XWindowState> about =
                Program().Find(MappedWithName("About Vestrel"));
            return about && (outside = ReachesOut(OuterRectangle(*about), work)).empty();
        },
        kPatience))
        << "the About box " << outside;
}

// Cases that each show their own fault, not every desktop on every layout: the layouts of the
// monitors under window managers that place, frame and keep windows their own ways, at both
// scales, and the panel under the managers that leave a window where it asks to be (mutter and
// KWin move a dialog off a panel themselves). The primary on the left is the layout where nothing
// may move.
INSTANTIATE_TEST_SUITE_P(
    Screens, OnMonitors,
    testing::Values(
        ScreenCase{"PrimaryOnTheRightUnderOpenbox", DesktopKind::Openbox, 1, PrimaryOnTheRight(1)},
        ScreenCase{"PrimaryOnTheRightUnderI3", DesktopKind::I3, 1, PrimaryOnTheRight(1)},
        ScreenCase{"PrimaryOnTheLeftUnderOpenboxAt1_5", DesktopKind::Openbox, 1.5,
                   PrimaryOnTheLeft(1.5)},
        ScreenCase{"BoardsPlaceOnNoMonitorUnderIcewm", DesktopKind::Icewm, 1,
                   BoardsPlaceOnNoMonitor(1)},
        ScreenCase{"BoardsPlaceOnNoMonitorUnderMutter", DesktopKind::MutterX11, 1,
                   BoardsPlaceOnNoMonitor(1)},
        ScreenCase{"BoardsPlaceOnNoMonitorUnderKWinAt1_5", DesktopKind::KWinX11, 1.5,
                   BoardsPlaceOnNoMonitor(1.5)},
        ScreenCase{"PanelUnderOpenbox", DesktopKind::Openbox, 1, ScreenWithAPanel(1280, 720), true},
        ScreenCase{"PanelUnderIcewm", DesktopKind::Icewm, 1, ScreenWithAPanel(1280, 720), true},
        ScreenCase{"PanelUnderOpenboxAt1_5", DesktopKind::Openbox, 1.5,
                   ScreenWithAPanel(1920, 1080), true}),
    ParamName());

// Monitors change while the program runs: the monitor that held the control window goes and the
// other becomes the primary. The control window comes onto the new primary at once; the board
// follows at the next press. Without a window manager (BareXvfb: its Xorg here) nobody but
// Vestrel moves the control window; openbox moves windows off a monitor that goes by itself.
class MonitorsChange : public OnADesktop, public testing::WithParamInterface<DesktopKind> {};

TEST_P(MonitorsChange, TheControlWindowComesOntoThePrimaryAndTheNextPressMovesTheBoard) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Xorg, which lays out monitors, runs only as root";
    ASSERT_NO_FATAL_FAILURE(StartOn(GetParam(), PrimaryOnTheLeft(1), 1));
    std::string off;
    ASSERT_TRUE(
        WaitUntil([&] { return (off = Program().TilesOffTheirSquares()).empty(); }, kPatience))
        << off;

    const TestMonitor right = PrimaryOnTheLeft(1).monitors[1];
    Desktop().LayOutMonitors({{right.name, right.x, right.y, right.width, right.height, true}});
    const XRectangleArea work{right.x, right.y, right.width, right.height};
    std::string outside = "no control window";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<XWindowState> control = Program().ControlWindow();
            return control && (outside = ReachesOut(OuterRectangle(*control), work)).empty();
        },
        kPatience))
        << "the control window " << outside;

    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    EXPECT_TRUE(WaitUntil(
        [&] {
            return (off = Program().TilesOffTheirSquares(1, {right.x, right.y})).empty();
        },
        kPatience))
        << off;
}

INSTANTIATE_TEST_SUITE_P(Desktops, MonitorsChange,
                         testing::Values(DesktopKind::BareXvfb, DesktopKind::Openbox),
                         testing::PrintToStringParamName());

} // namespace
