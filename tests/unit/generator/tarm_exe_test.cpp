#include "GridCheck.h"
#include "LockHolder.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kOldGrid = "oldgrid\r\nkeepsme\r\n";

class TarmExeTest : public testing::Test {
protected:
    ProgramResult run(const std::vector<std::string>& arguments) {
        return RunProgram(TARM_EXE, arguments, m_folder.path());
    }
    std::filesystem::path gridFile() const { return m_folder / "outfile05.txt"; }
    std::string grid() const { return ReadFileBytes(gridFile()); }
    void writeOldGrid() const { WriteFileBytes(gridFile(), kOldGrid); }
    std::filesystem::path folder() const { return m_folder.path(); }

private:
    TempFolder m_folder;
};

TEST_F(TarmExeTest, WritesAValidGridInItsFolder) {
    writeOldGrid();
    const ProgramResult result = run({});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(IsValidGrid(grid(), BuiltInWords(), BlockedWords()));
}

TEST_F(TarmExeTest, TheSameSeedGivesTheSameBytesAndRunsWithoutOneDiffer) {
    for (const char* seed : {"0", "12345", "18446744073709551615"}) {
        ASSERT_EQ(run({"--seed", seed}).exitStatus, 0);
        const std::string first = grid();
        ASSERT_EQ(run({"--seed", seed}).exitStatus, 0);
        EXPECT_EQ(grid(), first) << "seed " << seed;
    }
    std::set<std::string> unseeded;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(run({}).exitStatus, 0);
        unseeded.insert(grid());
    }
    EXPECT_EQ(unseeded.size(), 5U);
}

TEST_F(TarmExeTest, TakesItsOwnWordList) {
    const std::string words = "kakbkck\nmdmemfm\npgphpip\nuaudugu\nwbwewhw\nzczfziz\nToolong7\n";
    WriteFileBytes(folder() / "words.txt", words);
    const ProgramResult result = run({"--words", "words.txt", "--seed", "9"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(IsValidGrid(
        grid(), {"kakbkck", "mdmemfm", "pgphpip", "uaudugu", "wbwewhw", "zczfziz"}, {}));
}

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    const char* message;
};

class TarmExeFailureTest : public TarmExeTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(TarmExeFailureTest, SaysWhyAndLeavesTheOldGrid) {
    writeOldGrid();
    // Five words of the six that fill, and no others: they cannot make a lattice.
    WriteFileBytes(folder() / "five.txt", "kakbkck\nmdmemfm\npgphpip\nuaudugu\nwbwewhw\n");
    const ProgramResult result = run(GetParam().arguments);
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(grid(), kOldGrid);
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
    const ProgramResult help = run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: Tarm.exe [--seed N] [--words FILE]"), std::string::npos);
    const ProgramResult version = run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "Tarm.exe 1.0.0.1\n");
    EXPECT_FALSE(std::filesystem::exists(gridFile()));
}

TEST_F(TarmExeTest, ALockHeldByAnotherProcessMakesItGiveUpAndLeaveTheFile) {
    writeOldGrid();
    LockHolder holder(gridFile());
    const ProgramResult result = run({});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("held by another program"), std::string::npos) << result.err;
    holder.release();
    EXPECT_EQ(grid(), kOldGrid);
}

TEST_F(TarmExeTest, WaitsForALockThatComesFree) {
    writeOldGrid();
    LockHolder holder(gridFile());
    ProgramRun run(TARM_EXE, {}, folder());
    // It opens the file only when the words are found; from then on it is waiting for the lock.
    while (!run.hasOpen(gridFile())) {
        ASSERT_FALSE(run.hasEnded()) << "Tarm.exe ended without opening the grid file";
        std::this_thread::yield();
    }
    EXPECT_EQ(grid(), kOldGrid);
    holder.release();
    const ProgramResult result = run.wait();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(IsValidGrid(grid(), BuiltInWords(), BlockedWords()));
}

} // namespace
