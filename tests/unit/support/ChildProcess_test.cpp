#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

using ChildProcessTest = ScratchFolder;

struct StartFailure {
    const char* name;
    std::vector<std::string> argv;
    std::filesystem::path workingFolder;
    const char* reason;
};

void PrintTo(const StartFailure& failure, std::ostream* os) {
    *os << failure.name;
}

class ChildProcessStartFailure : public testing::TestWithParam<StartFailure> {};

// A test that starts a program that is not there must say so, not wait for output that never
// comes.
TEST_P(ChildProcessStartFailure, ThrowsWithTheReason) {
    ChildLaunch launch;
    launch.argv = GetParam().argv;
    launch.workingFolder = GetParam().workingFolder;
    try {
        ChildProcess child(launch);
        FAIL() << "the child started";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "cannot start " + launch.argv.front() + ": " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildProcessStartFailure,
    testing::Values(
        StartFailure{
            "MissingProgram", {"vestrel-no-such-program"}, {}, "No such file or directory"},
        StartFailure{
            "MissingFolder", {"true"}, "/vestrel-no-such-folder", "No such file or directory"},
        StartFailure{"Folder", {"/tmp"}, {}, "Permission denied"}),
    [](const testing::TestParamInfo<StartFailure>& p) { return p.param.name; });

// A window manager's session is a tree of processes: ending the child ends all of it.
TEST_F(ChildProcessTest, KillEndsTheWholeProcessGroup) {
    ChildLaunch launch;
    launch.argv = {"sh", "-c",
                   "sleep 600 & echo $! > grandchild.new && mv grandchild.new grandchild && wait"};
    launch.ownProcessGroup = true;
    ChildProcess child(launch);
    ASSERT_TRUE(WaitUntil([] { return std::filesystem::exists("grandchild"); }));
    const pid_t grandchild = std::stoi(ReadFile("grandchild"));
    ASSERT_GT(grandchild, 0);

    child.Kill();
    EXPECT_TRUE(child.Poll().has_value());
    // The grandchild's parent reaps it; until then it may linger as a zombie, which kill(0)
    // still finds, so look at its state.
    EXPECT_TRUE(WaitUntil([&] {
        std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
        std::string pid, command, state;
        return !(stat >> pid >> command >> state) || state == "Z";
    })) << "the grandchild still runs";
}

TEST_F(ChildProcessTest, LogFileTakesOutputAndErrorsAfterWhatItHeld) {
    WriteFile("log", "before\n");
    ChildLaunch launch;
    launch.argv = {"sh", "-c", "echo out; echo err >&2"};
    launch.logFile = "log";
    ChildProcess child(launch);
    EXPECT_EQ(child.Wait().StatusOrMinusOne(), 0);
    EXPECT_EQ(ReadFile("log"), "before\nout\nerr\n");
}

} // namespace
