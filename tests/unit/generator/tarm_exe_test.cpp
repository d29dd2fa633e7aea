/*
 * Runs Tarm.exe as a child process and judges it by its exit code, its two output streams and the
 * bytes of the grid file it leaves in the scratch folder. File names are relative, so the child
 * and the test must share a current folder. A grid passes when IsValidGrid accepts it against a
 * set of words and a set of blocked ones. Tests of failure write an old grid first and then
 * require it back unchanged. The lock tests hold the grid file from another process, and one of
 * them watches /proc to learn when the child has opened it.
 */
#include "GridCheck.h"

#include "support/CapturedRun.h"
#include "support/ForeignFileLock.h"
#include "support/ScratchFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kGridFile = "outfile05.txt";
// Compared byte for byte, CRLF included, so a file that was emptied, rewritten or given other line
// ends fails the test.
const std::string kOldGrid = "oldgrid\r\nkeepsme\r\n";

CapturedRun RunTarm(const std::vector<std::string>& arguments) {
    return RunCapturingOutput(TARM_EXE, arguments);
}

// Whether a running Tarm.exe has `file` open: it opens the grid file only once it has its words,
// and from then on it is waiting for the lock.
bool TarmHasOpen(const fs::path& file) {
    // The links in /proc hold absolute, resolved paths, so both sides must be canonical to compare
    // equal. canonical throws for a file that does not exist: the grid file must be there before
    // the first call.
    const fs::path wanted = fs::canonical(file);
    const fs::path tarm = fs::canonical(TARM_EXE);
    std::error_code error;
    // Processes can end during the scan and some do not let their links be read. With an error
    // code such a link reads as an empty path, which matches nothing, and the scan goes on.
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        if (fs::read_symlink(process.path() / "exe", error) != tarm)
            continue;
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", error)) {
            if (fs::read_symlink(fd.path(), error) == wanted)
                return true;
        }
    }
    return false;
}

class TarmExeTest : public ScratchFolder {
protected:
    void WriteOldGrid() const { WriteFile(kGridFile, kOldGrid); }
};

TEST_F(TarmExeTest, WritesAValidGridInItsFolder) {
    WriteOldGrid();
    const CapturedRun result = RunTarm({});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(IsValidGrid(ReadFile(kGridFile), BuiltInWords(), BlockedWords()));
}

TEST_F(TarmExeTest, TheSameSeedGivesTheSameBytesAndRunsWithoutOneDiffer) {
    // The lowest seed, an ordinary one, and 2^64 - 1, the highest an unsigned 64-bit number can
    // hold.
    for (const char* seed : {"0", "12345", "18446744073709551615"}) {
        ASSERT_EQ(RunTarm({"--seed", seed}).exitCode, 0);
        // Must be read before the second run, which writes to the same file.
        const std::string first = ReadFile(kGridFile);
        ASSERT_EQ(RunTarm({"--seed", seed}).exitCode, 0);
        EXPECT_EQ(ReadFile(kGridFile), first) << "seed " << seed;
    }
    // A set keeps equal grids once, so five runs give five entries only if no two grids are alike.
    std::set<std::string> unseeded;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(RunTarm({}).exitCode, 0);
        unseeded.insert(ReadFile(kGridFile));
    }
    EXPECT_EQ(unseeded.size(), 5U);
}

TEST_F(TarmExeTest, TakesItsOwnWordList) {
    // Toolong7 has eight characters, among them a capital and a digit. It must be passed over
    // without failing the run, and the words expected below leave it out.
    WriteFile("words.txt", "kakbkck\nmdmemfm\npgphpip\nuaudugu\nwbwewhw\nzczfziz\nToolong7\n");
    const CapturedRun result = RunTarm({"--words", "words.txt", "--seed", "9"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(IsValidGrid(ReadFile(kGridFile),
                            {"kakbkck", "mdmemfm", "pgphpip", "uaudugu", "wbwewhw", "zczfziz"},
                            {}));
}

// The exit code is 1 when the run itself fails and 2 when the arguments are wrong. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one that ScratchFolder already has.
class TarmExeFailureTest : public TarmExeTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(TarmExeFailureTest, SaysWhyAndLeavesTheOldGrid) {
    WriteOldGrid();
    // Five words of the six that fill, and no others: they cannot make a lattice.
    WriteFile("five.txt", "kakbkck\nmdmemfm\npgphpip\nuaudugu\nwbwewhw\n");
    const CapturedRun result = RunTarm(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(kGridFile), kOldGrid);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TarmExeFailureTest,
    testing::Values(FailureCase{"list_cannot_fill",
                                {"--words", "five.txt"},
                                1,
                                "the word list five.txt cannot fill a lattice"},
                    FailureCase{"list_missing",
                                {"--words", "none.txt"},
                                1,
                                "cannot read the word list none.txt"},
                    FailureCase{"unknown_option", {"--size", "5"}, 2, "unknown argument '--size'"},
                    FailureCase{"bad_seed", {"--seed", "ten"}, 2, "--seed needs a whole number"},
                    FailureCase{"missing_value", {"--words"}, 2, "--words needs a value"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(TarmExeTest, HelpAndVersionGoToStandardOutput) {
    const CapturedRun help = RunTarm({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: Tarm.exe [--seed N] [--words FILE]"), std::string::npos);
    const CapturedRun version = RunTarm({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Tarm.exe 1.0.0.1\n");
    EXPECT_FALSE(fs::exists(kGridFile));
}

TEST_F(TarmExeTest, ALockHeldByAnotherProcessMakesItGiveUpAndLeaveTheFile) {
    WriteOldGrid();
    CapturedRun result;
    {
        // The inner block holds the lock for the whole run and frees it before the file is read
        // back.
        const ForeignFileLock viewer(kGridFile);
        result = RunTarm({});
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("held by another program"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(kGridFile), kOldGrid);
}

TEST_F(TarmExeTest, WaitsForALockThatComesFree) {
    WriteOldGrid();
    // Optional, so that the lock can be let go in mid-test. It is declared before the future: if
    // the test returns early, the future's destructor waits for the child first, and the child
    // ends by giving up on the lock.
    std::optional<ForeignFileLock> viewer(kGridFile);
    std::future<CapturedRun> run = std::async(std::launch::async, [] { return RunTarm({}); });
    ASSERT_TRUE(WaitUntil([] { return TarmHasOpen(kGridFile); }))
        << "Tarm.exe never opened the grid file";
    // The child has the file open by now, so this shows that opening it does not empty it before
    // the lock is gained.
    EXPECT_EQ(ReadFile(kGridFile), kOldGrid);
    viewer.reset();
    const CapturedRun result = run.get();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(IsValidGrid(ReadFile(kGridFile), BuiltInWords(), BlockedWords()));
}

} // namespace
