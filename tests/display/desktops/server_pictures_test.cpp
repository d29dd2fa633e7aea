// What the tiles' pictures cost the X server, measured as xrestop and the kernel show them: a press
// sends no picture the server already holds, and the server holds no picture that no tile shows
// any more. On the bare server and under one window manager, at scale 1 and 2.
#include "OnADesktop.h"
#include "support/BmpWriter.h"

#include <cstdint>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>

namespace {

using ::PrintTo;

constexpr std::uint64_t kKilobyte = 1024;
// A press whose pictures are all on the screen already may place, stack and show the 42 tiles
// again, which takes a few requests each, but send no picture: one tile's picture alone is 14 kB
// at scale 1.
constexpr std::uint64_t kUnchangedPressLimit = 64 * kKilobyte;
// Each distinct picture once, at the scale, is far below this; a picture for every press is not.
constexpr std::uint64_t kPixmapLimitAtScale1 = 2 * kKilobyte * kKilobyte;
constexpr int kChangingPresses = 30;
constexpr int kPressesBeforeGrowth = 10;

struct PicturesCase {
    const char* name;
    DesktopKind kind;
    double scale;
};

std::string Kilobytes(std::uint64_t bytes) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / kKilobyte << " kB";
    return text.str();
}

// A colour of each letter's own that differs from press to press: adding the same number to every
// letter's colour keeps them apart.
std::uint32_t ColourAtPress(char letter, int press) {
    return (LetterColour(letter) + static_cast<std::uint32_t>(press) * 0x0B0705u) & 0xFFFFFFu;
}

class ServerPictures : public OnADesktop, public testing::WithParamInterface<PicturesCase> {
protected:
    void SetUp() override {
        OnADesktop::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOn(GetParam().kind, GetParam().scale));
    }

    double S() const { return Desktop().ProgramScale(); }

    // The squares whose top tile does not show its colour at the desktop's scale: their centres
    // and inner corners, read from one picture of the screen from its corner to the board's
    // bottom right, (520, 460) in the layout.
    std::string SquaresNotShowing(const std::function<std::uint32_t(char letter)>& colourOf) {
        const ScreenImage screen = Capture(0, 0, OnScreen(520, S()), OnScreen(460, S()));
        std::ostringstream faults;
        for (int k : TopTilesOfSquares()) {
            const TileSquare square = SquareOfTile(k);
            const int left = OnScreen(square.x, S()), top = OnScreen(square.y, S());
            const int right = OnScreen(square.x + kTileSize, S()) - 1;
            const int bottom = OnScreen(square.y + kTileSize, S()) - 1;
            const std::uint32_t colour =
                colourOf(kWords[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)]);
            for (const auto& [x, y] : {std::pair{left, top},
                                       {right, top},
                                       {left, bottom},
                                       {right, bottom},
                                       {(left + right) / 2, (top + bottom) / 2}})
                if (const std::uint32_t seen = screen.At(x, y); seen != colour) {
                    faults << "\n  tile " << k << " shows #" << std::hex << seen << " at ("
                           << std::dec << x << ", " << y << "), not #" << std::hex << colour
                           << std::dec;
                    break;
                }
        }
        return faults.str();
    }

    // Presses Update Screen and waits until the squares show the words' letters in the colours
    // given.
    void PressAndWaitForColours(const std::function<std::uint32_t(char letter)>& colourOf) {
        ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
        std::string faults;
        ASSERT_TRUE(
            WaitUntil([&] { return (faults = SquaresNotShowing(colourOf)).empty(); }, kPatience))
            << "the board does not show the press's pictures:" << faults;
    }
};

// The press is known to be done when tile 41, hidden before it, is back with the keyboard focus,
// every square shows its picture, and Vestrel has written all it had to write.
TEST_P(ServerPictures, APressOfPicturesAlreadyShownSendsNoPicture) {
    ASSERT_NO_FATAL_FAILURE(PressAndWaitForColours(LetterColour));
    ASSERT_TRUE(WaitForFocusOnTile(41));
    Input().Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return Program().TileIsHidden(41); }, kPatience))
        << "tile 41 did not go";
    ASSERT_TRUE(Program().WaitUntilIdle());
    const std::uint64_t before = Program().BytesWritten();

    // The same grid file again: every tile shows the picture it showed before.
    ASSERT_NO_FATAL_FAILURE(PressAndWaitForColours(LetterColour));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::optional<XWindowState> tile = Program().Tile(41);
            return tile && tile->mapped;
        },
        kPatience))
        << "tile 41 did not come back";
    ASSERT_TRUE(WaitForFocusOnTile(41));
    ASSERT_TRUE(Program().WaitUntilIdle());
    const std::uint64_t written = Program().BytesWritten() - before;
    EXPECT_LE(written, kUnchangedPressLimit)
        << "Vestrel wrote " << Kilobytes(written) << " for a press of unchanged pictures";
}

// Each press shows 26 pictures the server has never had: a picture kept after its last tile
// moved on would add up press by press.
TEST_P(ServerPictures, PixmapMemoryStaysBoundedOverPressesThatEachChangeEveryPicture) {
    if (!Program().ServerPixmapBytes())
        GTEST_SKIP() << "the X server has no X-Resource extension to tell what it holds";
    const std::uint64_t limit =
        static_cast<std::uint64_t>(static_cast<double>(kPixmapLimitAtScale1) * S() * S());
    // Less than one tile's picture at the scale: no picture may stay behind over twenty presses.
    const std::uint64_t margin =
        static_cast<std::uint64_t>(OnScreen(kTileSize, S()) * OnScreen(kTileSize, S()) * 4);
    std::uint64_t afterFirstPresses = 0;
    std::uint64_t afterAll = 0;
    for (int press = 1; press <= kChangingPresses; ++press) {
        const auto colourOf = [press](char letter) { return ColourAtPress(letter, press); };
        for (char letter = 'a'; letter <= 'z'; ++letter)
            WriteBytesToFile(Work() / LetterPictureName(letter),
                             MakeSolidBmp(4, 4, colourOf(letter)));
        SCOPED_TRACE("press " + std::to_string(press));
        ASSERT_NO_FATAL_FAILURE(PressAndWaitForColours(colourOf));
        if (press == kPressesBeforeGrowth || press == kChangingPresses) {
            ASSERT_TRUE(Program().WaitUntilIdle());
            (press == kChangingPresses ? afterAll : afterFirstPresses) =
                Program().ServerPixmapBytes().value_or(0);
        }
    }
    EXPECT_LE(afterAll, limit) << "the server holds " << Kilobytes(afterAll) << " of pixmaps for "
                               << "Vestrel after " << kChangingPresses << " presses, more than "
                               << Kilobytes(limit);
    EXPECT_LE(afterAll, afterFirstPresses + margin)
        << "Vestrel's pixmaps in the server grew from " << Kilobytes(afterFirstPresses)
        << " after press " << kPressesBeforeGrowth << " to " << Kilobytes(afterAll)
        << " after press " << kChangingPresses;
}

INSTANTIATE_TEST_SUITE_P(Desktops, ServerPictures,
                         testing::Values(PicturesCase{"BareXvfb", DesktopKind::BareXvfb, 1},
                                         PicturesCase{"BareXvfbDouble", DesktopKind::BareXvfb, 2},
                                         PicturesCase{"Openbox", DesktopKind::Openbox, 1},
                                         PicturesCase{"OpenboxDouble", DesktopKind::Openbox, 2}),
                         ParamName{});

} // namespace
