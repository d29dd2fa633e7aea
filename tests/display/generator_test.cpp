/*
 * Each test puts a small shell script named Tarm.exe where the program may look for it, presses
 * Update Screen and judges the outcome from outside the program. The script appends a line to
 * started.txt in its current folder, which tells which copy ran, where and under what process id;
 * /proc then tells whether that process runs, has ended or waits to be reaped. A generator that
 * must stay alive during a test is held at a FIFO: the hold has to be in place before the press,
 * and TearDown lets go whatever still waits.
 */
#include "BoardFiles.h"
#include "DisplayTest.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::PrintTo;

// Six rows of seven letters fill the 42 tiles: a to z once, then v to z over again, so every
// letter picture is used.
const std::array<std::string, 6> kWords = {"abcdefg", "hijklmn", "opqrstu",
                                           "vwxyzvw", "xyzvwxy", "zvwxyzv"};

// A stand-in generator: it notes its process id, its folder's tag and its current folder in
// started.txt (a relative name: the program's current folder), and while a file "hold" exists
// it blocks until the test writes a line to the FIFO "release".
std::string GeneratorScript(const std::string& tag) {
    // The note is written before the wait, so a held generator already counts as started. Opening
    // the FIFO to read blocks until someone opens it to write.
    return "#!/bin/sh\n"
           "echo \"$$ " +
           tag +
           " $PWD\" >> started.txt\n"
           "if [ -e hold ]; then read line < release; fi\n";
}

struct Start {
    pid_t pid = 0;
    std::string tag;
    std::string folder;
};

// A file that does not exist yet gives an empty list, so this can be polled before the first
// start. A line without all three fields is skipped.
std::vector<Start> ReadStarts(const std::filesystem::path& file) {
    std::vector<Start> starts;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Start start;
        if (fields >> start.pid >> start.tag >> start.folder)
            starts.push_back(start);
    }
    return starts;
}

// The state letter of a process from /proc, or 0 when there is no such process.
char ProcessState(pid_t pid, pid_t* parent = nullptr) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in brackets and may itself hold spaces or brackets, so the fields
    // are read from behind the last one: "12 (a) b) S 7" gives state S and parent 7.
    const std::size_t close = text.rfind(')');
    // On this way out *parent keeps the value the caller gave it.
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    fields >> state >> ppid;
    if (parent != nullptr)
        *parent = ppid;
    return state;
}

std::vector<pid_t> ZombieChildrenOf(pid_t parent) {
    std::vector<pid_t> zombies;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes; std::stoi would throw on a name such as
        // "self".
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        pid_t ppid = 0;
        if (ProcessState(pid, &ppid) == 'Z' && ppid == parent)
            zombies.push_back(pid);
    }
    return zombies;
}

class Generator : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        WriteLetterPictures(Work(), "abcdefghijklmnopqrstuvwxyz");
        WriteGridFile(Work(), kWords);
    }

    void TearDown() override {
        // TearDown also runs after a fatal failure in the test, so a held generator does not
        // outlive it blocked on the FIFO.
        Release();
        DisplayTest::TearDown();
    }

    void PlaceGenerator(const std::filesystem::path& folder, const std::string& tag) {
        std::filesystem::create_directories(folder);
        WriteTextToFile(folder / "Tarm.exe", GeneratorScript(tag));
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        std::filesystem::permissions(folder / "Tarm.exe", std::filesystem::perms::owner_all);
    }

    std::vector<Start> Starts() const { return ReadStarts(Work() / "started.txt"); }

    testing::AssertionResult WaitForStarts(std::size_t count) {
        // More starts than asked for pass too; a test that needs the exact number compares
        // Starts().size() afterwards.
        if (WaitUntil([&] { return Starts().size() >= count; }, kPatience))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the generator started " << Starts().size() << " times, not " << count;
    }

    void Hold() {
        WriteTextToFile(Work() / "hold", "");
        ASSERT_EQ(mkfifo((Work() / "release").c_str(), 0600), 0);
    }

    // Lets every held generator go: one line for each reader of the FIFO.
    void Release() {
        if (!std::filesystem::exists(Work() / "hold"))
            return;
        // Removed before the starts are read, so that a generator reaching its check from now on
        // does not block.
        std::filesystem::remove(Work() / "hold");
        for (const Start& start : Starts()) {
            if (ProcessState(start.pid) == 0)
                continue;
            // With O_NONBLOCK, opening a FIFO that has no reader fails at once, where a plain open
            // would block the test itself.
            const int fd = open((Work() / "release").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0 || write(fd, "\n", 1) != 1)
                kill(start.pid, SIGKILL); // not yet reading: it would wait for ever
            if (fd >= 0)
                close(fd);
        }
    }
};

struct Placement {
    const char* name;
    bool inExecutableFolder;
    bool inCurrentFolder;
    bool onPath;
    const char* expectedTag; // which copy must run
};

class GeneratorLookup : public Generator, public testing::WithParamInterface<Placement> {};

TEST_P(GeneratorLookup, PressStartsTarmExeInTheCurrentFolder) {
    const Placement& placement = GetParam();
    VestrelLaunch launch = DefaultLaunch();
    if (placement.inExecutableFolder)
        PlaceGenerator(Bin(), "executable-folder");
    if (placement.inCurrentFolder)
        PlaceGenerator(Work(), "current-folder");
    if (placement.onPath) {
        PlaceGenerator(Root() / "path", "path");
        // Put in front, so this folder is searched first and the rest of the path stays usable.
        launch.pathVariable = (Root() / "path").string() + ":" + launch.pathVariable;
    }
    ASSERT_NO_FATAL_FAILURE(StartVestrel(launch, StartLooks()));
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    EXPECT_TRUE(WaitForBoard(GridLooks(kWords)));
    ASSERT_TRUE(WaitForStarts(1));
    const std::vector<Start> starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].tag, placement.expectedTag);
    // The folder must be the program's current one whichever copy ran, even the one beside the
    // executable.
    EXPECT_EQ(std::filesystem::path(starts[0].folder), std::filesystem::canonical(Work()));
}

// The first three cases place a single copy, so each place is shown to be searched at all; the
// last places all three, and the executable's folder must win.
INSTANTIATE_TEST_SUITE_P(
    Places, GeneratorLookup,
    testing::Values(Placement{"ExecutableFolder", true, false, false, "executable-folder"},
                    Placement{"CurrentFolder", false, true, false, "current-folder"},
                    Placement{"Path", false, false, true, "path"},
                    Placement{"ExecutableFolderFirst", true, true, true, "executable-folder"}),
    ParamName{});

// The board shows the grid file's words while the generator the press started still runs.
TEST_F(Generator, PressDoesNotWaitForTheGenerator) {
    PlaceGenerator(Work(), "current-folder");
    // Before the press: a script that finds no "hold" ends at once, and the state read below would
    // then prove nothing.
    ASSERT_NO_FATAL_FAILURE(Hold());
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    ASSERT_NO_FATAL_FAILURE(ClickUpdateScreen());
    ASSERT_TRUE(WaitForStarts(1));
    EXPECT_TRUE(WaitForBoard(GridLooks(kWords)));
    // Starts()[0] exists because the wait for one start has passed. A zombie has already ended, so
    // Z counts as not running.
    const char state = ProcessState(Starts()[0].pid);
    EXPECT_TRUE(state != 0 && state != 'Z') << "the generator is no longer running";
}

TEST_F(Generator, TenQuickPressesLeaveNoZombie) {
    PlaceGenerator(Work(), "current-folder");
    ASSERT_NO_FATAL_FAILURE(StartVestrel());
    const std::optional<XWindowState> control = Program().ControlWindow();
    ASSERT_TRUE(control);
    // Ten clicks 30 ms apart, so that presses overlap running generators.
    RunToCompletion({"xdotool", "mousemove", std::to_string(control->x + 187),
                     std::to_string(control->y + 69), "click", "--repeat", "10", "--delay", "30",
                     "1"},
                    Desktop().Address().ClientEnvironment());
    ASSERT_TRUE(WaitForStarts(10));
    // The wait above is content with ten or more; this catches a press that starts two.
    EXPECT_EQ(Starts().size(), 10u);
    // Each generator ends at once; wait until none is running, then every one must be reaped.
    for (const Start& start : Starts())
        EXPECT_TRUE(WaitUntil(
            [&] {
                const char state = ProcessState(start.pid);
                return state == 0 || state == 'Z';
            },
            kPatience))
            << "generator " << start.pid << " does not end";
    // Looked for only after every generator has ended, since a running one is no zombie yet and an
    // empty list would say nothing. The last list found is kept for the failure message.
    std::vector<pid_t> zombies;
    EXPECT_TRUE(
        WaitUntil([&] { return (zombies = ZombieChildrenOf(Program().Pid())).empty(); }, kPatience))
        << testing::PrintToString(zombies) << " stay zombies of Vestrel";
    EXPECT_TRUE(WaitForBoard(GridLooks(kWords)));
}

} // namespace
