// The program on a desktop scaled as laptops and large monitors run them: every place and size
// of the layout times the scale, the squares meeting without a gap, the pictures filling them.
// Scaled once: where a Wayland compositor enlarges X programs itself, the program keeps the
// unscaled layout on its X screen; where it lets them scale themselves, the program takes the
// scale, and the compositor shows its windows pixel for pixel.
#include "BoardGeometry.h"
#include "ControlButtons.h"
#include "OnADesktop.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

using ::PrintTo;

struct Scale {
    const char* name;
    double factor;
};

using ScaledCase = std::tuple<DesktopKind, Scale, XScaling>;

class ScaledDesktop : public OnADesktop, public testing::WithParamInterface<ScaledCase> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        const auto [kind, scale, xScaling] = GetParam();
        ASSERT_NO_FATAL_FAILURE(StartOn(kind, scale.factor, xScaling));
    }

    // The scale the program must take on its X screen.
    double S() const { return Desktop().ProgramScale(); }
    bool Fractional() const { return S() != std::floor(S()); }
    // A window manager's frame stands in whole pixels of the screen, which at a fractional scale
    // Qt rounds to its own and back: a framed window's client area may come out a pixel larger
    // or smaller there.
    int Slack() const { return Fractional() ? 1 : 0; }
    // An edge of the layout on the screen: each edge from its unscaled place, so that
    // neighbours share theirs.
    int Scaled(int v) const { return static_cast<int>(std::lround(v * S())); }

    // Where a person sees the squares: on Xvfb's screen, at the program's scale; on KWin's
    // output, at the compositor's, whoever enlarged them. Under mutter, whose output gives no
    // picture without GNOME Shell, only the windows' places and sizes on the X server tell.
    std::optional<ScreenImage> Screen() const {
        if (Desktop().HasPixels())
            return Desktop().Capture(0, 0, Scaled(kControlLeft), Scaled(520));
        if (Desktop().Kind() == DesktopKind::KWinWayland)
            return Desktop().CaptureOutput();
        return std::nullopt;
    }

    // Every pixel of each scaled square in the colour it must show: the start picture's two
    // halves away from where they meet (a fractional scale blends there), or the solid picture
    // of the square's top tile's letter. Neighbours differ in colour, so a gap, an overlap or a
    // tile of the across word on top shows. A compositor that enlarges the windows blends their
    // edges with their neighbours': there only the inside of each square and half counts.
    std::string SquaresMismatch(const std::array<std::string, 6>* words) {
        const std::optional<ScreenImage> screen = Screen();
        if (!screen)
            return "";
        const double scale = std::get<1>(GetParam()).factor;
        const int edge = S() != scale ? 2 : 0;
        const bool blended = scale != std::floor(scale) || edge > 0;
        const auto onScreen = [&](int v) { return static_cast<int>(std::lround(v * scale)); };
        const std::vector<int> tops = TopTilesOfSquares();
        std::ostringstream faults;
        for (int k : tops) {
            const TileSquare square = SquareOfTile(k);
            const int left = onScreen(square.x), top = onScreen(square.y);
            const int right = onScreen(square.x + kTileSize);
            const int bottom = onScreen(square.y + kTileSize);
            const int middle = onScreen(square.y + kTileSize / 2);
            const char letter =
                words ? (*words)[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)]
                      : ' ';
            int wrong = 0;
            std::uint32_t first = 0;
            for (int y = top + edge; y < bottom - edge; ++y)
                for (int x = left + edge; x < right - edge; ++x) {
                    if (!words && blended && std::abs(y - middle) <= std::max(edge, 1))
                        continue;
                    const std::uint32_t expected = words        ? LetterColour(letter)
                                                   : y < middle ? kStartTop
                                                                : kStartBottom;
                    const std::uint32_t seen = screen->At(x, y);
                    if (seen != expected && wrong++ == 0)
                        first = seen;
                }
            if (wrong > 0)
                faults << "\n  tile " << k << " at (" << left << ", " << top << "): " << wrong
                       << " pixels wrong, the first #" << std::hex << first << std::dec;
        }
        return faults.str();
    }

    testing::AssertionResult WaitForSquares(const std::array<std::string, 6>* words) {
        std::string faults;
        if (WaitUntil([&] { return (faults = SquaresMismatch(words)).empty(); }, kPatience))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the scaled squares show wrongly:" << faults;
    }
};

TEST_P(ScaledDesktop, TheBoardAndTheControlWindowTakeTheScaleAndAClickAtItsScaledPlacePresses) {
    std::string off;
    EXPECT_TRUE(
        WaitUntil([&] { return (off = Program().TilesOffTheirSquares(S())).empty(); }, kPatience))
        << off;
    EXPECT_TRUE(WaitForSquares(nullptr));
    if (Desktop().HasPixels()) {
        // Where the start picture's halves meet: at a whole-number scale pixel for pixel, at a
        // fractional one smoothly, with a blend of the two colours between them.
        const int middle = Scaled(SquareOfTile(0).y + kTileSize / 2);
        const ScreenImage seam = Capture(Scaled(SquareOfTile(0).x), middle - 2, 1, 4);
        int blends = 0;
        for (int y = middle - 2; y < middle + 2; ++y) {
            const std::uint32_t rgb = seam.At(Scaled(SquareOfTile(0).x), y);
            blends += rgb != kStartTop && rgb != kStartBottom ? 1 : 0;
        }
        EXPECT_EQ(blends > 0, Fractional()) << blends << " blended pixels where the halves meet";
    }

    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const Rectangle outer = OuterRectangle(*control);
    EXPECT_EQ(outer.left, Scaled(kControlLeft));
    EXPECT_EQ(outer.top, Scaled(kControlTop));
    EXPECT_NEAR(control->width, Scaled(kControlWidth), Slack());
    EXPECT_NEAR(control->height, Scaled(kControlHeight), Slack());

    WriteGridFile(Work(), kReversedWords);
    const ScreenPoint press = PointOnButton(*control, kUpdateScreenButton, std::nullopt, S());
    Input().Click(press.x, press.y);
    EXPECT_TRUE(WaitForSquares(&kReversedWords));
    EXPECT_EQ(Program().TilesOffTheirSquares(S()), "");
    EXPECT_EQ(StackingFaults(), "");
}

TEST_P(ScaledDesktop, TheAboutBoxTakesTheScaleCentredOverTheControlWindow) {
    // KWin 5.27 under a scaled XWayland tells Qt the frames' extents in its logical pixels, and
    // Qt centres the box by them: the box stands lower by half the difference, where KWin puts it.
    const bool framesTold = std::get<0>(GetParam()) != DesktopKind::KWinWayland || S() == 1;
    // A right-click on the control window's scaled face. The first key typed under KWin as a
    // Wayland compositor is now and then lost, though the control window has the focus.
    ASSERT_TRUE(OpenSystemMenu(nullptr));
    Input().Key("Up Return"); // from no selection, Up reaches the last entry
    const auto aboutAtRest = [&]() -> std::optional<XWindowState> {
        const std::optional<XWindowState> about = Program().Find(MappedWithName("About Vestrel"));
        const std::optional<XWindowState> owner = Program().ControlWindow();
        if (!about || !owner)
            return std::nullopt;
        const Rectangle box = OuterRectangle(*about), under = OuterRectangle(*owner);
        const bool centred = std::abs(box.CentreX() - under.CentreX()) <= 1.0 &&
                             (std::abs(box.CentreY() - under.CentreY()) <= 1.0 || !framesTold);
        return centred ? about : std::nullopt;
    };
    std::optional<XWindowState> about;
    ASSERT_TRUE(WaitUntil([&] { return (about = aboutAtRest()).has_value(); }, kPatience))
        << "no About box centred over the control window";
    EXPECT_NEAR(about->width, Scaled(kAboutWidth), Slack());
    EXPECT_NEAR(about->height, Scaled(kAboutHeight), Slack());
}

// Each desktop at each scale; the Wayland compositors both ways they scale X programs, but
// mutter lets them scale themselves at whole scales only.
std::vector<ScaledCase> ScaledCases() {
    const std::array scales = {Scale{"Double", 2.0}, Scale{"OneAndAHalf", 1.5}};
    std::vector<ScaledCase> cases;
    for (DesktopKind kind : {DesktopKind::BareXvfb, DesktopKind::Openbox, DesktopKind::MutterX11,
                             DesktopKind::KWinX11})
        for (const Scale& scale : scales)
            cases.emplace_back(kind, scale, XScaling::ByThePrograms);
    for (DesktopKind kind : {DesktopKind::MutterWayland, DesktopKind::KWinWayland})
        for (const Scale& scale : scales)
            for (XScaling xScaling : {XScaling::ByThePrograms, XScaling::ByTheCompositor})
                if (kind != DesktopKind::MutterWayland || xScaling == XScaling::ByTheCompositor ||
                    scale.factor == std::floor(scale.factor))
                    cases.emplace_back(kind, scale, xScaling);
    return cases;
}

std::string NameOfCase(const testing::TestParamInfo<ScaledCase>& info) {
    const auto& [kind, scale, xScaling] = info.param;
    return NameOf(kind) + scale.name +
           (xScaling == XScaling::ByTheCompositor ? "ByTheCompositor" : "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledDesktop, testing::ValuesIn(ScaledCases()), NameOfCase);

} // namespace
