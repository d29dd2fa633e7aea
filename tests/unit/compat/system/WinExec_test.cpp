/*
 * Each test writes small shell scripts, starts them through WinExec and learns what happened from
 * the files they leave in the current directory, which is the scratch folder. Scripts can lie in
 * three places: beside the test executable, in the current directory, or in a bin folder that
 * SetUp puts at the front of PATH. Starting doesn't wait for the program, so results are polled
 * for with a time limit.
 */
#include "CFile.h"
#include "WinExec.h"
#include "ShowCommands.h"

#include "support/ScratchFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// WinExec reports success with a value above 31; values up to that are error codes.
constexpr UINT kHighestFailure = 31;

void WriteProgram(const fs::path& path, const std::string& body) {
    WriteFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// The children write their results under another name and rename them, so a file that exists
// is complete.
std::string AwaitFile(const fs::path& path) {
    // On a timeout the returned text names the file, so the caller's comparison fails with a
    // readable message.
    if (!WaitUntil([&] { return fs::exists(path); }))
        return "(" + path.string() + " never appeared)";
    return ReadFile(path);
}

// "pid state" of every process whose parent is this one.
std::vector<std::string> ChildrenOfThisProcess() {
    std::vector<std::string> children;
    const std::string self = std::to_string(getpid());
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process can end between the listing and this read; its text then has no ")" and it is
        // skipped below.
        const std::string stat = ReadFile(entry.path() / "stat");
        const std::size_t commandEnd = stat.rfind(')');
        if (commandEnd == std::string::npos)
            continue; // ended meanwhile
        // The command name stands in parentheses and may itself hold spaces or ")", so the fields
        // are read after the last one. From "4321 (a) b) S 1234 ..." this takes state S and parent
        // 1234. A child that ended but wasn't reaped is still listed, with state Z.
        std::istringstream fields(stat.substr(commandEnd + 1));
        std::string state;
        std::string parent;
        fields >> state >> parent;
        if (parent == self)
            children.push_back(pid + " " + state);
    }
    return children;
}

class WinExecTest : public ScratchFolder {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        m_savedPath = path != nullptr ? path : "";
        fs::create_directory(PathFolder());
        // The old PATH stays behind the test's folder because the scripts need mv, sleep and ls
        // from it.
        setenv("PATH", (PathFolder().string() + ":" + m_savedPath).c_str(), 1);
    }

    void TearDown() override {
        setenv("PATH", m_savedPath.c_str(), 1);
        std::error_code ignored;
        for (const fs::path& path : m_exeFolderEntries)
            fs::remove_all(path, ignored);
    }

    // ctest runs tests side by side, and the executable's folder is shared between them.
    static std::string ProgramName() { return "vestrel-probe-" + std::to_string(getpid()); }

    fs::path PathFolder() const { return Folder() / "bin"; }

    // A place in the test executable's folder, removed again after the test.
    fs::path InExeFolder(const std::string& name) {
        // Noted before anything is created there, so TearDown removes it even when the test fails
        // halfway.
        m_exeFolderEntries.push_back(fs::read_symlink("/proc/self/exe").parent_path() / name);
        return m_exeFolderEntries.back();
    }

    static UINT Run(const std::string& commandLine) {
        return WinExec(commandLine.c_str(), static_cast<UINT>(SW_SHOW));
    }

private:
    std::string m_savedPath;
    std::vector<fs::path> m_exeFolderEntries;
};

TEST_F(WinExecTest, StartsInTheCurrentDirectoryAndReturnsWithoutWaiting) {
    // The program waits, for ten seconds at most, until the test releases it.
    WriteProgram(PathFolder() / ProgramName(),
                 "pwd -P > started.tmp && mv started.tmp started\n"
                 "for i in $(seq 1000); do [ -e release ] && break; sleep 0.01; done\n"
                 "if [ -e release ]; then echo released; else echo timed out; fi > finished.tmp\n"
                 "mv finished.tmp finished\n");
    ASSERT_GT(Run(ProgramName() + " "), kHighestFailure);
    EXPECT_EQ(AwaitFile("started"), Folder().string() + "\n");
    // The script can't finish before "release" exists. Had Run waited for it, the loop would have
    // run out and "finished" would already say "timed out".
    EXPECT_FALSE(fs::exists("finished")) << ReadFile("finished");
    WriteFile("release", "");
    EXPECT_EQ(AwaitFile("finished"), "released\n");
}

TEST_F(WinExecTest, WordsAfterTheFirstAreArgumentsForNoShell) {
    // Prints the number of arguments, a colon, and the arguments joined by single spaces.
    WriteProgram(PathFolder() / ProgramName(), "echo \"$#:$*\" > args.tmp && mv args.tmp args\n");
    const struct {
        const char* afterName;
        const char* arguments;
    } cases[] = {
        {" ", "0:\n"},
        {"", "0:\n"},
        {"  alpha   beta ", "2:alpha beta\n"},
        {" ;touch pwned $HOME", "3:;touch pwned $HOME\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterName);
        // Without this, AwaitFile would return at once with the previous case's result.
        fs::remove("args");
        ASSERT_GT(Run(ProgramName() + c.afterName), kHighestFailure);
        EXPECT_EQ(AwaitFile("args"), c.arguments);
    }
    // A shell would have taken ";" as the end of a command and run touch.
    EXPECT_FALSE(fs::exists("pwned"));
}

// What Put places at a spot on the search path.
enum class Entry { none, program, notExecutable, folder };

struct SearchCase {
    const char* label;
    Entry inExeFolder;
    Entry inCurrentFolder;
    Entry inPath;
    const char* expectedPlace; // null: nothing is found
};

// Test names and failures show the case by its label.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.label;
}

class WinExecSearch : public WinExecTest, public ::testing::WithParamInterface<SearchCase> {
protected:
    // The script writes the name of its place to "ran", which tells the test which of several
    // files with the same name was started.
    static void Put(Entry entry, const fs::path& path, const std::string& place) {
        const std::string body = "echo " + place + " > ran.tmp && mv ran.tmp ran\n";
        switch (entry) {
        case Entry::none:
            break;
        case Entry::program:
            WriteProgram(path, body);
            break;
        case Entry::notExecutable:
            // The same script as a runnable one, but without the step that grants execute
            // permission.
            WriteFile(path, "#!/bin/sh\n" + body);
            break;
        case Entry::folder:
            // A folder normally carries execute permission too, so a search that tested only that
            // bit would stop here.
            fs::create_directory(path);
            break;
        }
    }
};

TEST_P(WinExecSearch, FindsTheFirstRunnableFileInOrder) {
    const SearchCase& c = GetParam();
    Put(c.inExeFolder, InExeFolder(ProgramName()), "exe");
    Put(c.inCurrentFolder, Folder() / ProgramName(), "current");
    Put(c.inPath, PathFolder() / ProgramName(), "path");
    const UINT result = Run(ProgramName() + " ");
    if (c.expectedPlace == nullptr) {
        EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
        return;
    }
    ASSERT_GT(result, kHighestFailure);
    EXPECT_EQ(AwaitFile("ran"), std::string(c.expectedPlace) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Places, WinExecSearch,
    ::testing::Values(
        SearchCase{"PathOnly", Entry::none, Entry::none, Entry::program, "path"},
        SearchCase{"CurrentBeforePath", Entry::none, Entry::program, Entry::program, "current"},
        SearchCase{"ExeFolderFirst", Entry::program, Entry::program, Entry::program, "exe"},
        SearchCase{"SkipsNotExecutable", Entry::notExecutable, Entry::notExecutable, Entry::program,
                   "path"},
        SearchCase{"SkipsFolder", Entry::folder, Entry::folder, Entry::program, "path"},
        SearchCase{"Nowhere", Entry::none, Entry::none, Entry::none, nullptr},
        SearchCase{"NothingRunnable", Entry::folder, Entry::notExecutable, Entry::notExecutable,
                   nullptr}),
    [](const ::testing::TestParamInfo<SearchCase>& row) { return row.param.label; });

TEST_F(WinExecTest, NameWithAFolderIsTakenAsGiven) {
    fs::create_directory("sub");
    WriteProgram(Folder() / "sub" / ProgramName(), "echo sub > ran.tmp && mv ran.tmp ran\n");
    // A decoy: if the folder part were dropped and PATH searched, "ran" would say "path".
    WriteProgram(PathFolder() / ProgramName(), "echo path > ran.tmp && mv ran.tmp ran\n");
    ASSERT_GT(Run("sub/" + ProgramName()), kHighestFailure);
    EXPECT_EQ(AwaitFile("ran"), "sub\n");
}

// Without "#!" only a shell would run the file, and no shell takes part.
TEST_F(WinExecTest, FileWithoutInterpreterLineIsNotStarted) {
    WriteFile(PathFolder() / ProgramName(), "touch ran\n");
    fs::permissions(PathFolder() / ProgramName(), fs::perms::owner_all);
    // The kernel refuses such a file. A start in the manner of execvp would then hand it to
    // /bin/sh, which would create "ran".
    EXPECT_EQ(Run(ProgramName()), ERROR_BAD_FORMAT);
}

TEST_F(WinExecTest, ProgramsThatEndLeaveNoChildBehind) {
    WriteProgram(PathFolder() / ProgramName(), "echo ran >> runs\n");
    constexpr int kStarts = 20;
    for (int i = 0; i < kStarts; ++i)
        ASSERT_GT(Run(ProgramName()), kHighestFailure);
    // Every start appends one line, so 20 lines mean that all the programs ran. An empty list of
    // children alone would not show that.
    ASSERT_TRUE(WaitUntil([] {
        const std::string runs = ReadFile("runs");
        return std::count(runs.begin(), runs.end(), '\n') == kStarts;
    }));
    // A program that has written its line may take a moment more to end and be reaped.
    std::vector<std::string> children;
    // The lambda keeps the latest list, so a failure prints the children that were left and their
    // states.
    EXPECT_TRUE(WaitUntil([&] { return (children = ChildrenOfThisProcess()).empty(); }))
        << testing::PrintToString(children);
}

TEST_F(WinExecTest, ProgramInheritsOnlyTheStandardDescriptors) {
    WriteFile("outfile05.txt", "housing\r\n");
    // Stays open until the test ends, so a file opened through CFile is also there to be
    // inherited.
    CFile grid("outfile05.txt", CFile::modeRead);
    WriteFile("inheritable-marker", "");
    // Opened without O_CLOEXEC on purpose, once low and once high, as a careless library would.
    const int marker = open("inheritable-marker", O_RDONLY);
    ASSERT_GE(marker, 0);
    // F_DUPFD takes the first free number from 200 up and leaves close-on-exec off on the copy.
    // Closing just the low numbers before the start would miss it.
    const int highMarker = fcntl(marker, F_DUPFD, 200);
    ASSERT_GE(highMarker, 200);
    // ls lists its own descriptors: what the shell inherited, and its output file.
    WriteProgram(PathFolder() / ProgramName(), "ls -l /proc/self/fd > fds.tmp && mv fds.tmp fds\n");

    const UINT result = Run(ProgramName());
    const std::string fds = AwaitFile("fds");
    // Closed before the result is asserted, so a failed start doesn't leave these descriptors to
    // later tests.
    close(marker);
    close(highMarker);
    ASSERT_GT(result, kHighestFailure);
    // The script's own output file must be listed; this shows that the listing names open files,
    // so the two absences below mean something.
    EXPECT_NE(fds.find("fds.tmp"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("inheritable-marker"), std::string::npos) << fds;
    EXPECT_EQ(fds.find("outfile05.txt"), std::string::npos) << fds;
}

} // namespace
