#include "BoardFiles.h"
#include "BoardGeometry.h"
#include "DisplayTest.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

namespace {

using ::PrintTo;

const std::array<std::string, 6>& kWords = kWordsCrossingUnlike;
constexpr int kTileSharingWithTile1 = 22;

class UpdateScreen : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
        WriteGridFile(Work(), kWords);
    }

    // Presses Update Screen and waits for the board to show the grid file's words.
    void PressAndWaitFor(const std::vector<TileLook>& looks) {
        ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
        ASSERT_TRUE(WaitForBoard(looks));
    }
};

struct PressWay {
    const char* name;
    const char* keys; // none: a click on the button
};

class UpdateScreenPress : public UpdateScreen, public testing::WithParamInterface<PressWay> {};

// The words appear, each crossing showing the vertical word's letter, and the last tile placed
// is the active window.
TEST_P(UpdateScreenPress, ShowsTheWordsWithDownLettersOnTopAndFocusesTile41) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    if (GetParam().keys == nullptr)
        ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    else
        Input().Key(GetParam().keys);
    EXPECT_TRUE(WaitForBoard(GridLooks(kWords)));
    EXPECT_TRUE(WaitForFocusOnTile(41));
}

INSTANTIATE_TEST_SUITE_P(Ways, UpdateScreenPress,
                         testing::Values(PressWay{"Click", nullptr}, PressWay{"AltU", "alt+u"},
                                         // The Exit button has the focus at start.
                                         PressWay{"BareU", "u"}),
                         ParamName{});

TEST_F(UpdateScreen, MissingOrUnloadableLetterPictureKeepsThePreviousPicture) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(kWords)));

    // Tile 0 now asks for q, whose picture is gone, and tile 7 for r, whose picture is no
    // bitmap; tile 2 changes from c to e, which loads.
    std::filesystem::remove(Work() / LetterPictureName('q'));
    WriteTextToFile(Work() / LetterPictureName('r'), "\x89PNG\r\n\x1a\n not a bitmap at all");
    std::array<std::string, 6> changed = kWords;
    changed[0] = "qbedefg";
    changed[1] = "rijklmn";
    WriteGridFile(Work(), changed);
    std::vector<TileLook> looks = GridLooks(changed);
    looks[0] = SolidLook(LetterColour('a'), "the letter a it showed before");
    looks[7] = SolidLook(LetterColour('h'), "the letter h it showed before");
    looks[16] = SolidLook(LetterColour('q'), "the letter q it showed before");
    looks[17] = SolidLook(LetterColour('r'), "the letter r it showed before");
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(looks));
}

// The server keeps the pictures it has shown, known by their pixels: a picture file changed
// under its name between two presses shows at the next one.
TEST_F(UpdateScreen, PictureFileChangedBetweenPressesShowsAtTheNextPress) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(kWords)));

    constexpr std::uint32_t kRepainted = 0x20C0A0;
    WriteBytesToFile(Work() / LetterPictureName('a'), MakeSolidBmp(4, 4, kRepainted));
    std::vector<TileLook> looks = GridLooks(kWords);
    looks[0] = SolidLook(kRepainted, "the letter a's new picture");
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(looks));
}

// Every tile paints its own slot, the nine row tiles that column tiles cover included, which
// only their own windows show. The two grids give each tile a pair of letters that no other tile
// has, so a tile that shows another slot's picture shows a wrong letter after one of the presses.
TEST_F(UpdateScreen, EveryTilePaintsItsOwnSlotCoveredOrNot) {
    // For this test alone: the server keeps the windows' pictures while this connection lasts.
    X11Display keeper(Desktop().Address());
    keeper.KeepWindowPictures();
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    using LetterOfTile = char (*)(int k);
    for (const LetterOfTile letterOf : {+[](int k) { return static_cast<char>('a' + k % 26); },
                                        +[](int k) { return static_cast<char>('a' + k / 2); }}) {
        std::array<std::string, 6> words;
        for (int k = 0; k < kTileCount; ++k)
            words[static_cast<std::size_t>(k / 7)] += letterOf(k);
        SCOPED_TRACE(words[0] + " ...");
        WriteGridFile(Work(), words);
        ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(words)));
        std::string mismatch;
        EXPECT_TRUE(WaitUntil(
            [&] {
                mismatch = TilePicturesMismatch(Program().TilePictures(), GridLooks(words));
                return mismatch.empty();
            },
            kPatience))
            << "the tiles' own windows show" << mismatch;
    }
}

class UpdateScreenHide : public UpdateScreen, public testing::WithParamInterface<const char*> {};

TEST_P(UpdateScreenHide, KeyOnTheActiveTileHidesItUntilTheNextPress) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(kWords)));
    ASSERT_TRUE(WaitForFocusOnTile(41));

    Input().Key(GetParam());
    EXPECT_TRUE(WaitUntil([&] { return Program().TileIsHidden(41); }, kPatience))
        << "tile 41 is still on the screen";
    EXPECT_FALSE(Program().Process().Poll()) << "the program ended";
    for (int k = 0; k < 41; ++k)
        EXPECT_TRUE(Program().Tile(k)->mapped) << "tile " << k << " went too";

    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(kWords)));
    const std::optional<XWindowState> tile = Program().Tile(41);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->mapped);
    EXPECT_EQ((TileSquare{tile->x, tile->y}), SquareOfTile(41));
    EXPECT_EQ(Program().StackingPlace(tile->id), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, UpdateScreenHide, testing::Values("Return", "Escape"));

TEST_F(UpdateScreen, HorizontalTileClickedToTheTopGoesBackUnderItsPartner) {
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(kWords)));
    const TileSquare square = SquareOfTile(1);

    // Tile 22 covers tile 1 wholly: click it active, hide it, then click tile 1 to the top. The
    // two clicks fall on different points, so that they do not make a double click.
    Input().Click(square.x + 15, square.y + 15);
    ASSERT_TRUE(WaitForFocusOnTile(kTileSharingWithTile1));
    Input().Key("Escape");
    ASSERT_TRUE(
        WaitUntil([&] { return Program().TileIsHidden(kTileSharingWithTile1); }, kPatience));
    const std::uint32_t tile1 = Program().Tile(1)->id;
    const std::uint32_t tile22 = Program().Tile(kTileSharingWithTile1)->id;
    ASSERT_GT(Program().StackingPlace(tile1), Program().StackingPlace(tile22));
    Input().Click(square.x + 45, square.y + 45);
    ASSERT_TRUE(
        WaitUntil([&] { return Program().StackingPlace(tile1) < Program().StackingPlace(tile22); },
                  kPatience))
        << "the click did not raise tile 1";

    ASSERT_NO_FATAL_FAILURE(PressAndWaitFor(GridLooks(kWords)));
    EXPECT_LT(Program().StackingPlace(tile22), Program().StackingPlace(tile1));
    EXPECT_TRUE(Program().Tile(kTileSharingWithTile1)->mapped);
}

} // namespace
