// The program on a desktop scaled as laptops and large monitors run them: every place and size
// of the layout times the scale, the squares meeting without a gap, the pictures filling them.
#include "BoardGeometry.h"
#include "ControlButtons.h"
#include "OnADesktop.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <sstream>
#include <tuple>

namespace {

using ::PrintTo;

struct Scale {
    const char* name;
    double factor;
};

class ScaledDesktop : public OnADesktop,
                      public testing::WithParamInterface<std::tuple<DesktopKind, Scale>> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(std::get<0>(GetParam()), S()));
    }

    double S() const { return std::get<1>(GetParam()).factor; }
    bool Fractional() const { return S() != std::floor(S()); }
    // A window manager's frame stands in whole pixels of the screen, which at a fractional scale
    // Qt rounds to its own and back: a framed window's client area may come out a pixel larger
    // or smaller there.
    int Slack() const { return Fractional() ? 1 : 0; }
    int Scaled(int v) const { return OnScreen(v, S()); }

    // Every pixel of each scaled square in the colour it must show: the start picture's two
    // halves away from where they meet (a fractional scale blends there), or the solid picture
    // of the square's top tile's letter. Neighbours differ in colour, so a gap, an overlap or a
    // tile of the across word on top shows.
    std::string SquaresMismatch(const std::array<std::string, 6>* words) {
        const ScreenImage screen = Desktop().Capture(0, 0, Scaled(kControlLeft), Scaled(520));
        const std::vector<int> tops = TopTilesOfSquares();
        std::ostringstream faults;
        for (int k : tops) {
            const TileSquare square = SquareOfTile(k);
            const int left = Scaled(square.x), top = Scaled(square.y);
            const int right = Scaled(square.x + kTileSize), bottom = Scaled(square.y + kTileSize);
            const int middle = Scaled(square.y + kTileSize / 2);
            const char letter =
                words ? (*words)[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)]
                      : ' ';
            int wrong = 0;
            std::uint32_t first = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    if (!words && Fractional() && std::abs(y - middle) <= 1)
                        continue;
                    const std::uint32_t expected = words        ? LetterColour(letter)
                                                   : y < middle ? kStartTop
                                                                : kStartBottom;
                    const std::uint32_t seen = screen.At(x, y);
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
    ASSERT_TRUE(OpenSystemMenu("shift+F10"));
    Input().Key("Up Return"); // from no selection, Up reaches the last entry
    const auto aboutAtRest = [&]() -> std::optional<XWindowState> {
        const std::optional<XWindowState> about = Program().Find(MappedWithName("About Vestrel"));
        const std::optional<XWindowState> owner = Program().ControlWindow();
        if (!about || !owner)
            return std::nullopt;
        const Rectangle box = OuterRectangle(*about), under = OuterRectangle(*owner);
        const bool centred = std::abs(box.CentreX() - under.CentreX()) <= 1.0 &&
                             std::abs(box.CentreY() - under.CentreY()) <= 1.0;
        return centred ? about : std::nullopt;
    };
    std::optional<XWindowState> about;
    ASSERT_TRUE(WaitUntil([&] { return (about = aboutAtRest()).has_value(); }, kPatience))
        << "no About box centred over the control window";
    EXPECT_NEAR(about->width, Scaled(kAboutWidth), Slack());
    EXPECT_NEAR(about->height, Scaled(kAboutHeight), Slack());
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ScaledDesktop,
    testing::Combine(testing::Values(DesktopKind::BareXvfb, DesktopKind::Openbox,
                                     DesktopKind::MutterX11, DesktopKind::KWinX11),
                     testing::Values(Scale{"Double", 2.0}, Scale{"OneAndAHalf", 1.5})),
    [](const testing::TestParamInfo<std::tuple<DesktopKind, Scale>>& p) {
        return NameOf(std::get<0>(p.param)) + std::get<1>(p.param).name;
    });

} // namespace
