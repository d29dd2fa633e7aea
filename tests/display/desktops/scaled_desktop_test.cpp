// The program on a desktop scaled as laptops and large monitors run them: every place and size
// of the layout times the scale, the squares meeting without a gap, the pictures filling them.
// Scaled once: where a Wayland compositor enlarges X programs itself, the program keeps the
// unscaled layout on its X screen; where it lets them scale themselves, the program takes the
// scale, and the compositor shows its windows pixel for pixel.
#include "BoardGeometry.h"
#include "ControlButtons.h"
#include "OnADesktop.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

using ::PrintTo;

struct Scale {
    const char* name;
    double factor;
    const char* pictureSuffix; // of the pictures made for the scale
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

    // Where a person sees the squares: on Xvfb's screen, at the program's scale; on KWin's and
    // sway's output, at the compositor's, whoever enlarged them. Under mutter, whose output gives
    // no picture without GNOME Shell, only the windows' places and sizes on the X server tell.
    std::optional<ScreenImage> Screen() const {
        if (Desktop().Kind() == DesktopKind::KWinWayland || Desktop().Kind() == DesktopKind::Sway)
            return Desktop().CaptureOutput();
        if (Desktop().HasPixels())
            return Desktop().Capture(0, 0, Scaled(kControlLeft), Scaled(520));
        return std::nullopt;
    }

    // The scale of the picture the squares are read from: the program's on Xvfb's screen, the
    // compositor's on KWin's and sway's output.
    double OutputScale() const { return std::get<1>(GetParam()).factor; }
    int OnOutput(int v) const { return static_cast<int>(std::lround(v * OutputScale())); }
    // A compositor that enlarges the windows blends their edges with their neighbours': there
    // only the inside of each square counts.
    int Blur() const { return S() != OutputScale() ? 2 : 0; }

    // The colour a pixel of tile k's square must show, the pixel counted from the square's top
    // left on the output; none where any colour will do.
    using SquarePixel = std::function<std::optional<std::uint32_t>(int k, int x, int y)>;

    // Every pixel of the squares where their top tiles lie, against what each must show.
    std::string SquaresMismatch(const SquarePixel& expected) {
        const std::optional<ScreenImage> screen = Screen();
        if (!screen)
            return "";
        const int blur = Blur();
        std::ostringstream faults;
        for (int k : TopTilesOfSquares()) {
            const TileSquare square = SquareOfTile(k);
            const int left = OnOutput(square.x), top = OnOutput(square.y);
            const int right = OnOutput(square.x + kTileSize);
            const int bottom = OnOutput(square.y + kTileSize);
            int wrong = 0;
            std::uint32_t first = 0;
            for (int y = top + blur; y < bottom - blur; ++y)
                for (int x = left + blur; x < right - blur; ++x) {
                    const std::optional<std::uint32_t> colour = expected(k, x - left, y - top);
                    const std::uint32_t seen = screen->At(x, y);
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

    // The start picture's two halves away from where they meet (a fractional or a compositor's
    // enlargement blends there). Neighbours differ in colour, so a gap or an overlap shows.
    SquarePixel StartPicture() const {
        const int middle = OnOutput(kTileSize / 2);
        const bool blended = OutputScale() != std::floor(OutputScale()) || Blur() > 0;
        const int seam = std::max(Blur(), 1);
        return [middle, blended, seam](int, int, int y) -> std::optional<std::uint32_t> {
            if (blended && std::abs(y - middle) <= seam)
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
    if (Desktop().HasPixels() && S() == OutputScale()) {
        // Where the start picture's halves meet: at a whole-number scale pixel for pixel, at a
        // fractional one smoothly, with a blend of the two colours between them. (A compositor
        // that enlarges the windows itself blends as it will.)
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
    EXPECT_TRUE(WaitForSquares(LettersOf(kReversedWords)));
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
    if (S() == 1)
        GTEST_SKIP() << "the compositor enlarges the program's 96-DPI windows: it takes the "
                        "pictures made for no scale";
    if (!Screen())
        GTEST_SKIP() << "mutter's output gives no picture without GNOME Shell";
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
    // A person presses once the board is shown. Under mutter on X11 a press before then, while
    // the tiles still grow into place, may leave some of them showing the start picture until
    // they paint again, though their windows hold the new one.
    ASSERT_TRUE(WaitForSquares(StartPicture()));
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

// Each desktop at each scale; the Wayland compositors both ways they scale X programs, but
// mutter lets them scale themselves at whole scales only, and sway not at all.
std::vector<ScaledCase> ScaledCases() {
    const std::array scales = {Scale{"Double", 2.0, "@2x"}, Scale{"OneAndAHalf", 1.5, "@1.5x"}};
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
    // sway enlarges X programs itself, and has no setting to let them scale themselves.
    cases.emplace_back(DesktopKind::Sway, scales[0], XScaling::ByTheCompositor);
    return cases;
}

std::string NameOfCase(const testing::TestParamInfo<ScaledCase>& info) {
    const auto& [kind, scale, xScaling] = info.param;
    return NameOf(kind) + scale.name +
           (xScaling == XScaling::ByTheCompositor ? "ByTheCompositor" : "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaledDesktop, testing::ValuesIn(ScaledCases()), NameOfCase);

} // namespace
