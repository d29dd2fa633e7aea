// What a screen reader reads of Vestrel: the AT-SPI client board_reader.py, on an accessibility
// bus of the test's own, checks the tree, the words after a press and the error box, on the bare
// X server and under a window manager.
#include "BoardFiles.h"
#include "DisplayTest.h"

#include <fstream>
#include <sstream>

namespace {

using ::PrintTo;

// Six words that cross as the generator makes them: letter 2j+1 of across word w is letter
// 2w+1 of down word j.
const std::array<std::string, 6> kLattice = {"abcdefg", "hijklmn", "opqrstu",
                                             "vbwixpy", "vdwkxry", "vfwmxty"};

// The client and the accessibility bus may take a while to start on a loaded machine; the
// client's own waits are bounded well within this.
constexpr std::chrono::seconds kReaderLimit{75};

std::filesystem::path PrivateFolder(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return path;
}

class ScreenReaderTest : public DisplayTest, public testing::WithParamInterface<DesktopKind> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        StartDesktop(GetParam());
        PlaceExecutable(Bin() / "Vestrel");
    }

    // Runs the client in a D-Bus session of its own, whose accessibility bus keeps its state in
    // folders of this test alone, so that no run sees another's. Passes when the client's checks
    // all held; its output is the failure's text otherwise.
    testing::AssertionResult Read(const std::vector<std::string>& arguments) {
        ChildLaunch launch;
        launch.argv = {"dbus-run-session",           "--",
                       "/usr/bin/python3",           VESTREL_BOARD_READER,
                       (Bin() / "Vestrel").string(), Work().string()};
        launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
        launch.environment = Desktop().Address().ClientEnvironment();
        launch.environment["XDG_RUNTIME_DIR"] = PrivateFolder(Root() / "runtime").string();
        launch.environment["XDG_CONFIG_HOME"] = PrivateFolder(Root() / "config").string();
        launch.environment["XDG_CACHE_HOME"] = PrivateFolder(Root() / "cache").string();
        launch.environment["XDG_DATA_HOME"] = PrivateFolder(Root() / "data").string();
        launch.environment["GSETTINGS_BACKEND"] = "memory";
        launch.environment["NO_AT_BRIDGE"] = "";
        launch.environment["DBUS_SESSION_BUS_ADDRESS"] = "";
        launch.environment["VESTREL_TEST_SCALE"] = std::to_string(m_scale);
        launch.logFile = Root() / "reader.log";
        launch.ownProcessGroup = true;
        ChildProcess reader(launch);
        const std::optional<ChildExit> exit = reader.WaitForExit(kReaderLimit);
        std::ostringstream log;
        log << std::ifstream(launch.logFile).rdbuf();
        if (!exit)
            return testing::AssertionFailure() << "the reader did not finish:\n" << log.str();
        if (exit->StatusOrMinusOne() != 0)
            return testing::AssertionFailure() << "the reader's checks failed:\n" << log.str();
        return testing::AssertionSuccess();
    }

    double m_scale = 1;

    std::vector<std::string> PressWith(const std::array<std::string, 6>& words,
                                       const std::string& scenario = "press") {
        WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
        WriteGridFile(Work(), words);
        std::vector<std::string> arguments = {scenario};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return arguments;
    }
};

// The tree at start, a press through Update Screen's action, the words rebuilt from the tiles
// that show and compared with the board and the notification, the focus on tile 41, Enter
// hiding it, and Exit through its action ending the program with status 0.
TEST_P(ScreenReaderTest, ReadsTheWordsOfAPress) {
    EXPECT_TRUE(Read(PressWith(kLattice)));
}

// Where the words disagree at the crossings, the down word's letter is what shows and is read.
TEST_P(ScreenReaderTest, ReadsTheDownWordsLettersAtCrossings) {
    EXPECT_TRUE(Read(PressWith(kWordsCrossingUnlike)));
}

// Orca itself, speaking to speech-dispatcher's dummy output, says the words of a press once: as
// the notification, not again as the control window's description.
TEST_P(ScreenReaderTest, OrcaSaysTheWordsOnceAPress) {
    EXPECT_TRUE(Read(PressWith(kLattice, "hear")));
}

// A press without a grid file: the box is read with its text and OK button, and nothing is
// announced.
TEST_P(ScreenReaderTest, ReadsTheMissingGridFileBox) {
    EXPECT_TRUE(Read({"missing"}));
}

// On a screen scaled by 2 the tiles' extents are in the screen's pixels, as a magnifier uses them.
class ScreenReaderOnAScaledScreen : public ScreenReaderTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        m_scale = 2;
        StartDesktop(GetParam(), m_scale);
        PlaceExecutable(Bin() / "Vestrel");
    }
};

TEST_P(ScreenReaderOnAScaledScreen, ReadsTheWordsWithTheTilesScaledSquares) {
    EXPECT_TRUE(Read(PressWith(kWordsCrossingUnlike)));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenReaderOnAScaledScreen,
                         testing::Values(DesktopKind::BareXvfb),
                         [](const auto& test) { return NameOf(test.param); });

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenReaderTest,
                         testing::Values(DesktopKind::BareXvfb, DesktopKind::MutterX11),
                         [](const auto& test) { return NameOf(test.param); });

} // namespace
