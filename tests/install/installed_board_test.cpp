// The installed launcher as a new user meets it: an empty home, a real X server (Xvfb), the
// installed program and generator. The board must appear with the installed pictures, and a
// press must show the words the launcher had the generator write.
#include "BoardFolder.h"
#include "BoardGeometry.h"
#include "DisplayTest.h"
#include "InstalledTree.h"
#include "ScopedVariable.h"
#include "support/BoardPictureNames.h"
#include "support/WaitUntil.h"

#include "BitmapLoader.h"

#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

// A tile showing the picture file as the board loads it, stretched to its square.
TileLook PictureLook(const fs::path& file) {
    const BitmapLoadResult loaded = LoadBitmapFile(file.string());
    if (!loaded.image)
        return {file.filename().string() + " (which does not load: " + loaded.error + ")",
                [](int, int, std::uint32_t) { return false; }};
    const auto picture = std::make_shared<PixelImage>(*loaded.image);
    return NearestScaledLook(
        picture->width, picture->height,
        [picture](int x, int y) { return picture->at(x, y) & 0xFFFFFFu; },
        file.filename().string());
}

class InstalledBoard : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        fs::create_directory(Home());
        m_home.emplace("HOME", Home().string());
        m_dataHome.emplace("XDG_DATA_HOME", std::nullopt);
    }

    fs::path Home() const { return Root() / "home"; }
    fs::path BoardFolder() const { return Home() / ".local/share/vestrel"; }

    std::vector<TileLook> StartPictureLooks() const {
        return std::vector<TileLook>(kTileCount, PictureLook(kPictureFolder / "StartN.bmp"));
    }

    // Tile k shows letter k % 7 of word k / 7, in the board folder's picture of that letter.
    std::vector<TileLook> WordLooks(const std::array<std::string, 6>& words) const {
        std::vector<TileLook> looks;
        for (int k = 0; k < kTileCount; ++k) {
            const char letter =
                words[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)];
            const char upper = static_cast<char>(letter - 'a' + 'A');
            looks.push_back(PictureLook(BoardFolder() / (std::string(1, upper) + "_buk.bmp")));
        }
        return looks;
    }

    // A press starts the generator and reads the grid file at once, so it shows the words the
    // file held before the press, or, on a busy machine where the generator (a millisecond or
    // two) got there first, the words it has just written. If the generator is writing the file
    // at that instant, Vestrel reports a sharing violation and leaves the board as it was; a
    // person would close the message and press again once that generator is done, and so does
    // this test, a few times at most.
    void PressUntilTheBoardShowsWords() {
        const fs::path grid = BoardFolder() / "outfile05.txt";
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const auto before = ReadGridWords(grid);
            ASSERT_TRUE(before) << grid << " does not hold six words";
            const std::vector<TileLook> looksBefore = WordLooks(*before);
            ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
            std::string mismatch;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const ScreenImage board = CaptureBoard();
                    mismatch = BoardMismatch(board, looksBefore);
                    const auto now = ReadGridWords(grid);
                    if (!mismatch.empty() && now && *now != *before &&
                        BoardMismatch(board, WordLooks(*now)).empty())
                        mismatch.clear();
                    return mismatch.empty() || !Program().MessageBoxes().empty();
                },
                kPatience))
                << "after a press the board shows neither the words of the grid file before "
                   "the press nor those after it; against the words before:"
                << mismatch;
            if (mismatch.empty())
                return;
            const std::string message = Program().MessageBoxes().front().messageText;
            ASSERT_NE(message.find("sharing violation"), std::string::npos) << message;
            Input().Key("Return");
            ASSERT_TRUE(WaitUntil([&] { return Program().MessageBoxes().empty(); }, kPatience));
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const auto now = ReadGridWords(grid);
                    return now && *now != *before;
                },
                kPatience))
                << "the generator the press started wrote no new words";
        }
        FAIL() << "every press met the generator writing the grid file";
    }

private:
    // Set once the test's folder exists; put back when the test is over.
    std::optional<ScopedVariable> m_home;
    std::optional<ScopedVariable> m_dataHome;
};

TEST_F(InstalledBoard, StartsFromAnEmptyHomeAndAPressShowsWords) {
    VestrelLaunch launch = DefaultLaunch();
    launch.executable = kLauncherPath;
    // Where a desktop's menu starts programs.
    launch.workingFolder = Home();
    ASSERT_NO_FATAL_FAILURE(StartVestrel(launch, StartPictureLooks()));
    EXPECT_EQ(PicturesNotAsInstalled(BoardFolder()), "");
    ASSERT_NO_FATAL_FAILURE(PressUntilTheBoardShowsWords());
}

} // namespace
