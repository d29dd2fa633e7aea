#include "BoardGeometry.h"
#include "DisplayTest.h"
#include "support/BmpWriter.h"
#include "support/CapturedRun.h"
#include "support/WaitUntil.h"

#include <algorithm>

namespace {

using ::PrintTo;
using StartUp = DisplayTest;

TEST_F(StartUp, ControlWindowStandsAtItsPlaceWithTheFocus) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    const std::optional<XWindowState> control = Program().ControlWindow();
    ASSERT_TRUE(control);
    // (350, 350) dialog units; the client area is 320 x 90 dialog units.
    EXPECT_EQ(control->x, 525);
    EXPECT_EQ(control->y, 569);
    EXPECT_EQ(control->width, 480);
    EXPECT_EQ(control->height, 146);
    EXPECT_TRUE(WaitUntil([&] { return Display().InputFocus() == control->id; }, kPatience))
        << "the control window does not hold the keyboard focus";
}

TEST_F(StartUp, TilesStandOnTheirSquaresStackedByIndexAboveTheControlWindow) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    std::vector<std::string> stacking;
    for (const XWindowState& w : Program().Windows()) {
        if (w.role == "CDialog" || w.role.starts_with("CPaiA"))
            stacking.push_back(w.role);
        if (!w.role.starts_with("CPaiA"))
            continue;
        const int k = (w.role[5] - 'a') * 10 + (w.role[6] - 'a');
        SCOPED_TRACE(w.role);
        EXPECT_TRUE(w.mapped);
        EXPECT_EQ((TileSquare{w.x, w.y}), SquareOfTile(k));
        EXPECT_EQ(w.width, kTileSize);
        EXPECT_EQ(w.height, kTileSize);
    }
    std::vector<std::string> expected;
    for (int k = kTileCount; k-- > 0;)
        expected.push_back(RoleOfTile(k));
    expected.push_back("CDialog");
    EXPECT_EQ(stacking, expected) << "topmost first";
}

// StartVestrel has already waited for every square to show the start picture; here the picture
// is one that only shows right when it is stretched right side up and not mirrored.
TEST_F(StartUp, EveryTileShowsTheStartPictureStretchedRightSideUp) {
    const auto quadrant = [](int x, int y) -> std::uint32_t {
        static constexpr std::uint32_t kColours[2][2] = {{0xFF0000, 0x00C000},
                                                         {0x0000FF, 0xFFFF00}};
        return kColours[y < 5 ? 0 : 1][x < 5 ? 0 : 1];
    };
    WriteBytesToFile(Work() / "StartN.bmp", MakeBmpFrom(10, 10, quadrant));
    ASSERT_NO_FATAL_FAILURE(StartVestrel(std::vector<TileLook>(
        kTileCount, NearestScaledLook(10, 10, quadrant, "the four-quadrant start picture"))));
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> environment; // for env(1): variables to unset or set
};

class StartUpWithoutADisplay : public testing::TestWithParam<NoDisplayCase> {};

// Without an X server to reach, the program says so in one line and ends with status 1, as a
// program does that cannot do its work; a session that asks Qt programs for Wayland gets the same.
TEST_P(StartUpWithoutADisplay, SaysSoInOneLineAndExitsWithStatus1) {
    std::vector<std::string> arguments = GetParam().environment;
    arguments.push_back(VESTREL_EXECUTABLE);
    const CapturedRun run = RunCapturingOutput("env", arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("cannot open the X display"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpWithoutADisplay,
    testing::Values(NoDisplayCase{"NoDisplayVariable", {"-u", "DISPLAY"}},
                    NoDisplayCase{"NoServerThere", {"DISPLAY=:1999"}},
                    NoDisplayCase{"WaylandAsked",
                                  {"-u", "DISPLAY", "QT_QPA_PLATFORM=wayland",
                                   "WAYLAND_DISPLAY=wayland-1999"}}),
    ParamName{});

} // namespace
