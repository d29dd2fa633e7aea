// The program on a desktop scaled as laptops and large monitors run them: every place and size
// of the layout times the scale, the squares meeting without a gap, the pictures filling them.
#include "BoardGeometry.h"
#include "ControlButtons.h"
#include "OnADesktop.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <tuple>

namespace {

using ::PrintTo;

struct Scale {
    const char* name;
    double factor;
    const char* pictureSuffix; // of the pictures made for the scale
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

    // The colour a pixel of tile k's square must show, the pixel counted from the square's
    // top left in the screen's pixels; none where any colour will do.
    using SquarePixel = std::function<std::optional<std::uint32_t>(int k, int x, int y)>;

    // Every pixel of the scaled squares where their top tiles lie, against what each must show.
    std::string SquaresMismatch(const SquarePixel& expected) {
        const ScreenImage screen = Desktop().Capture(0, 0, Scaled(kControlLeft), Scaled(520));
        std::ostringstream faults;
        for (int k : TopTilesOfSquares()) {
            const TileSquare square = SquareOfTile(k);
            const int left = Scaled(square.x), top = Scaled(square.y);
            const int right = Scaled(square.x + kTileSize), bottom = Scaled(square.y + kTileSize);
            int wrong = 0;
            std::uint32_t first = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const std::optional<std::uint32_t> colour = expected(k, x - left, y - top);
                    const std::uint32_t seen = screen.At(x, y);
                    if (colour && seen != *colour && wrong++ == 0)
                        first = seen;
                }
            if (wrong > 0)
                faults << "\n  tile " << k << " at (" << left << ", " << top << "): " << wrong
                       << " pixels wrong, the first #" << std::hex << first << std::dec;
        }
        return faults.str();
    }

    testing::AssertionResult WaitForSquares(const SquarePixel& expected) {
        std::string faults;
        if (WaitUntil([&] { return (faults = SquaresMismatch(expected)).empty(); }, kPatience))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the scaled squares show wrongly:" << faults;
    }

    // The start picture's two halves away from where they meet (a fractional scale blends
    // there). Neighbours differ in colour, so a gap or an overlap shows.
    SquarePixel StartPicture() const {
        const int middle = Scaled(kTileSize / 2);
        return [this, middle](int, int, int y) -> std::optional<std::uint32_t> {
            if (Fractional() && std::abs(y - middle) <= 1)
                return std::nullopt;
            return y < middle ? kStartTop : kStartBottom;
        };
    }

    // Each square in the solid colour of its top tile's letter, so that a tile of the across
    // word on top shows too.
    static SquarePixel LettersOf(const std::array<std::string, 6>& words) {
        return [&words](int k, int, int) -> std::optional<std::uint32_t> {
            return LetterColour(
                words[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)]);
        };
    }
};

TEST_P(ScaledDesktop, TheBoardAndTheControlWindowTakeTheScaleAndAClickAtItsScaledPlacePresses) {
    std::string off;
    EXPECT_TRUE(
        WaitUntil([&] { return (off = Program().TilesOffTheirSquares(S())).empty(); }, kPatience))
        << off;
    EXPECT_TRUE(WaitForSquares(StartPicture()));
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
    EXPECT_TRUE(WaitForSquares(LettersOf(kReversedWords)));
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

// The box that says the grid file is missing, as Qt lays it out for the program's 8-point text
// on a 96-DPI screen: 226 x 84. On a scaled screen it is the same box, the scale times as large.
constexpr int kNotFoundBoxWidth = 226;
constexpr int kNotFoundBoxHeight = 84;

TEST_P(ScaledDesktop, AMessageBoxTakesTheScale) {
    std::filesystem::remove(Work() / "outfile05.txt");
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const ScreenPoint press = PointOnButton(*control, kUpdateScreenButton, std::nullopt, S());
    Input().Click(press.x, press.y);
    const std::optional<XWindowState> box = Program().WaitForMessageBox();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->messageText, "outfile05.txt was not found.");
    EXPECT_NEAR(box->width, Scaled(kNotFoundBoxWidth), Slack());
    EXPECT_NEAR(box->height, Scaled(kNotFoundBoxHeight), Slack());
}

// Letter pictures made for the scale, beside the 96-DPI ones, show every one of their pixels: a
// checkerboard of single pixels in the letter's colour and black is seen as such on the screen.
TEST_P(ScaledDesktop, LetterPicturesMadeForTheScaleShowEveryPixelOfTheirs) {
    const int side = Scaled(kTileSize);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::uint32_t colour = LetterColour(letter);
        std::filesystem::path name = LetterPictureName(letter);
        name.replace_extension();
        name += std::string(std::get<1>(GetParam()).pictureSuffix) + ".bmp";
        WriteBytesToFile(Work() / name, MakeBmpFrom(side, side, [colour](int x, int y) {
                             return (x + y) % 2 ? 0u : colour;
                         }));
    }
    const std::optional<XWindowState> control = Control();
    ASSERT_TRUE(control);
    const ScreenPoint press = PointOnButton(*control, kUpdateScreenButton, std::nullopt, S());
    Input().Click(press.x, press.y);
    EXPECT_TRUE(WaitForSquares([](int k, int x, int y) -> std::optional<std::uint32_t> {
        return (x + y) % 2
                   ? 0u
                   : LetterColour(
                         kWords[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)]);
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ScaledDesktop,
    testing::Combine(testing::Values(DesktopKind::BareXvfb, DesktopKind::Openbox,
                                     DesktopKind::MutterX11, DesktopKind::KWinX11),
                     testing::Values(Scale{"Double", 2.0, "@2x"},
                                     Scale{"OneAndAHalf", 1.5, "@1.5x"})),
    [](const testing::TestParamInfo<std::tuple<DesktopKind, Scale>>& p) {
        return NameOf(std::get<0>(p.param)) + std::get<1>(p.param).name;
    });

} // namespace
