// The program's screen coordinates against the X screen's, and dialogs kept inside the work area,
// on monitor layouts users have.
#include "ScreenArrangement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Found by the test framework's printer next to CRect itself, in the global namespace.
static void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

// A laptop's 1280x1024 as the primary on the right of a 1920x1080 external screen lowered by 360
// pixels: the root's (100, 40) lies on no monitor. The primary has a 40-pixel panel at its
// bottom, the other none.
ScreenArrangement PrimaryOnTheRight() {
    return ScreenArrangement({{CRect(0, 360, 1920, 1440), CRect(0, 360, 1920, 1440)},
                              {CRect(1920, 0, 3200, 1024), CRect(1920, 0, 3200, 984)}},
                             1);
}

// One 1280x720 monitor at the root's origin with a 40-pixel panel at the bottom.
ScreenArrangement OneMonitorWithAPanel() {
    return ScreenArrangement({{CRect(0, 0, 1280, 720), CRect(0, 0, 1280, 680)}}, 0);
}

TEST(ScreenArrangement, PlacesMoveByThePrimarysOriginOutAndBackIn) {
    const ScreenArrangement screens = PrimaryOnTheRight();
    EXPECT_EQ(screens.ToScreen(CRect(100, 40, 160, 100)), CRect(2020, 40, 2080, 100));
    EXPECT_EQ(screens.FromScreen(CRect(2020, 40, 2080, 100)), CRect(100, 40, 160, 100));
    // A place left of the primary, on the other monitor, comes back negative.
    EXPECT_EQ(screens.FromScreen(CRect(1000, 500, 1060, 560)), CRect(-920, 500, -860, 560));
    // Without monitors the root's origin is the primary's.
    EXPECT_EQ(ScreenArrangement().ToScreen(CRect(100, 40, 160, 100)), CRect(100, 40, 160, 100));
}

struct KeepCase {
    const char* name;
    ScreenArrangement screens;
    CRect outer;
    CRect kept;
};
void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptInWorkArea : public testing::TestWithParam<KeepCase> {};

TEST_P(KeptInWorkArea, MovesTheWindowWhollyInsideItsMonitorsWorkArea) {
    const KeepCase& c = GetParam();
    EXPECT_EQ(c.screens.KeptInWorkArea(c.outer), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeptInWorkArea,
    testing::Values(
        // The control window's frame (480x146 client, 4-pixel borders, 22-pixel title) at
        // (525, 569) reaches y 741 over a work area that ends at 680.
        KeepCase{"UnderThePanel", OneMonitorWithAPanel(), CRect(525, 569, 1013, 741),
                 CRect(525, 508, 1013, 680)},
        KeepCase{"AlreadyInside", OneMonitorWithAPanel(), CRect(10, 20, 500, 200),
                 CRect(10, 20, 500, 200)},
        KeepCase{"PastTheRightAndTheTop", OneMonitorWithAPanel(), CRect(1000, -30, 1400, 100),
                 CRect(880, 0, 1280, 130)},
        // Right and bottom first, then left and top: the top-left corner stays inside.
        KeepCase{"LargerThanTheWorkArea", OneMonitorWithAPanel(), CRect(200, 100, 1600, 900),
                 CRect(0, 0, 1400, 800)},
        // Mostly on the left monitor, which has no panel: kept inside that one.
        KeepCase{"MostlyOnTheOtherMonitor", PrimaryOnTheRight(), CRect(1700, 1300, 2000, 1400),
                 CRect(1620, 1300, 1920, 1400)},
        KeepCase{"MostlyOnThePrimary", PrimaryOnTheRight(), CRect(1900, 900, 2400, 1100),
                 CRect(1920, 784, 2420, 984)},
        // In the gap above the left monitor, nearer to it than to the primary.
        KeepCase{"OnNoMonitor", PrimaryOnTheRight(), CRect(100, 40, 400, 140),
                 CRect(100, 360, 400, 460)},
        KeepCase{"NoMonitors", ScreenArrangement(), CRect(-50, -50, 50, 50),
                 CRect(-50, -50, 50, 50)}),
    [](const testing::TestParamInfo<KeepCase>& p) { return std::string(p.param.name); });

TEST(ScreenArrangement, AWindowOnNoMonitorIsBroughtIntoThePrimarysWorkArea) {
    const ScreenArrangement screens = PrimaryOnTheRight();
    const CRect left(100, 40, 400, 140);
    EXPECT_FALSE(screens.OnAnyMonitor(left));
    EXPECT_TRUE(screens.OnAnyMonitor(CRect(1910, 0, 1930, 10)));
    EXPECT_EQ(screens.KeptInPrimaryWorkArea(left), CRect(1920, 40, 2220, 140));
    EXPECT_EQ(screens.KeptInPrimaryWorkArea(CRect(3300, 1000, 3400, 1100)),
              CRect(3100, 884, 3200, 984));
}

} // namespace
