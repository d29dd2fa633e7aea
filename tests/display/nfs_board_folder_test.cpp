#include "BoardFiles.h"
#include "DisplayTest.h"
#include "support/NfsLikeFolderTest.h"
#include "support/WaitUntil.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace {

const std::array<std::string, 6>& kWords = kWordsCrossingUnlike;

// Six words of seven lowercase letters, one a line, or none while the file holds anything else.
std::optional<std::array<std::string, 6>> ReadGridWords(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<std::string, 6> words;
    for (std::string& word : words) {
        std::string line;
        if (!std::getline(in, line))
            return std::nullopt;
        word = line.substr(0, line.find('\r'));
        if (word.size() != 7 ||
            word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            return std::nullopt;
    }
    return words;
}

// Vestrel and its generator in a board folder of a network home. The folder is mounted outside
// the test's own, so that the test's end can close Vestrel before the mount goes.
class NfsBoardFolder : public DisplayTest, public testing::WithParamInterface<NfsLocks> {
protected:
    void SetUp() override {
        if (const std::optional<std::string> why = NfsLikeMount::WhyUnavailable())
            GTEST_SKIP() << *why;
        DisplayTest::SetUp();
        WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
        WriteGridFile(Work(), kWords);
        std::filesystem::create_hard_link(VESTREL_GENERATOR, Bin() / "Tarm.exe");
        std::string pattern = std::filesystem::temp_directory_path() / "vestrel-home-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
        m_mount.emplace(Work(), m_home / "board", GetParam());
    }
    void TearDown() override {
        DisplayTest::TearDown();
        m_mount.reset();
        if (!m_home.empty())
            std::filesystem::remove_all(m_home);
    }

    std::filesystem::path Board() const { return m_mount->Path(); }

private:
    std::filesystem::path m_home;
    std::optional<NfsLikeMount> m_mount;
};

// Each press shows the words the grid file holds: first the test's, then those of the generator
// that the first press started.
TEST_P(NfsBoardFolder, EveryPressShowsTheGridFilesWords) {
    VestrelLaunch launch = DefaultLaunch();
    launch.workingFolder = Board();
    ASSERT_NO_FATAL_FAILURE(StartVestrel(launch, {}));
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    ASSERT_TRUE(WaitForBoard(GridLooks(kWords)));

    std::optional<std::array<std::string, 6>> next;
    ASSERT_TRUE(WaitUntil(
        [&] {
            next = ReadGridWords(Board() / "outfile05.txt");
            return next && *next != kWords;
        },
        kPatience))
        << "the generator wrote no new words";
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    EXPECT_TRUE(WaitForBoard(GridLooks(*next)));
    EXPECT_TRUE(Program().OpenBoxes().empty()) << "a press showed a message";
}

INSTANTIATE_TEST_SUITE_P(Folders, NfsBoardFolder, EachNfsLikeFolder(), NfsLocksName);

} // namespace
