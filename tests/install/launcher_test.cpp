// The installed launcher `vestrel` without a display: where it puts the board folder, what it
// fills it with, and how it reports what it cannot do.
#include "BoardFolder.h"
#include "DisplayTest.h"
#include "InstalledTree.h"
#include "ScopedVariable.h"
#include "support/CapturedRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using ::PrintTo;

constexpr int kProgramStatus = 7;

// A copy of the installed tree, so the launcher runs from a place it was never installed to,
// whose program is a stand-in: it notes its folder and its parent process in started.txt and
// ends with status 7. The parent is the test itself only when the launcher became the program.
class Launcher : public ScratchFolder {
protected:
    void SetUp() override {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(kInstalledPrefix)) {
            const fs::path copy = Prefix() / fs::relative(entry.path(), kInstalledPrefix);
            if (entry.is_directory())
                fs::create_directories(copy);
            else if (entry.path() != kProgramPath)
                fs::copy(entry.path(), copy, fs::copy_options::copy_symlinks);
        }
        const fs::path program = Prefix() / fs::relative(kProgramPath, kInstalledPrefix);
        WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$(pwd -P)\" \"$PPID\" > '" +
                               (Folder() / "started.txt").string() + "'\nexit " +
                               std::to_string(kProgramStatus) + "\n");
        fs::permissions(program, fs::perms::owner_all);
        fs::create_directory(Home());
    }

    fs::path Prefix() const { return Folder() / "prefix"; }
    fs::path Home() const { return Folder() / "home"; }
    fs::path DefaultBoardFolder() const { return Home() / ".local/share/vestrel"; }

    CapturedRun RunLauncher(std::vector<std::string> arguments) const {
        return RunCapturingOutput(
            (Prefix() / fs::relative(kLauncherPath, kInstalledPrefix)).string(),
            std::move(arguments));
    }

    // Where the stand-in program ran and whether the launcher became it; empty when it did not run.
    std::string ProgramStart() const {
        std::ifstream in(Folder() / "started.txt");
        std::string folder, parent;
        if (!std::getline(in, folder) || !std::getline(in, parent))
            return {};
        return "in " + folder +
               (parent == std::to_string(getpid()) ? ", as the launcher itself"
                                                   : ", as a child of the launcher");
    }
    static std::string StartedIn(const fs::path& folder) {
        return "in " + fs::canonical(folder).string() + ", as the launcher itself";
    }

private:
    // The messages the tests compare are the system's own, untranslated.
    ScopedVariable m_language{"LC_ALL", "C"};
    ScopedVariable m_home{"HOME", Home().string()};
    ScopedVariable m_dataHome{"XDG_DATA_HOME", std::nullopt};
};

struct PlaceCase {
    const char* name;
    std::optional<std::string> dataHome; // XDG_DATA_HOME, relative to the test's folder if it
                                         // starts with "./", else as it stands
    std::vector<std::string> arguments;
    const char* folder; // the board folder, relative to the test's folder
};

class BoardFolderPlace : public Launcher, public testing::WithParamInterface<PlaceCase> {};

TEST_P(BoardFolderPlace, IsMadeAndFilledAndTheProgramStartsThere) {
    const PlaceCase& c = GetParam();
    std::optional<std::string> dataHome = c.dataHome;
    if (dataHome && dataHome->starts_with("./"))
        dataHome = (Folder() / dataHome->substr(2)).string();
    const ScopedVariable variable("XDG_DATA_HOME", dataHome);

    const CapturedRun run = RunLauncher(c.arguments);
    EXPECT_EQ(run.exitCode, kProgramStatus) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(fs::is_directory(c.folder));
    EXPECT_EQ(ProgramStart(), StartedIn(c.folder));
    EXPECT_EQ(PicturesNotAsInstalled(c.folder), "");
    EXPECT_TRUE(ReadGridWords(fs::path(c.folder) / "outfile05.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, BoardFolderPlace,
    testing::Values(PlaceCase{"DataHomeUnset", std::nullopt, {}, "home/.local/share/vestrel"},
                    PlaceCase{"DataHomeSet", "./data", {}, "data/vestrel"},
                    PlaceCase{"DataHomeEmpty", "", {}, "home/.local/share/vestrel"},
                    // The XDG base directory rules say to ignore a relative path.
                    PlaceCase{"DataHomeRelative", "data", {}, "home/.local/share/vestrel"},
                    PlaceCase{"FolderOption", "./data", {"--folder", "mine"}, "mine"},
                    PlaceCase{"FolderOptionWithEquals", std::nullopt, {"--folder=a/b c"}, "a/b c"}),
    ParamName{});

TEST_F(Launcher, NeverReplacesWhatIsAlreadyInTheBoardFolder) {
    fs::create_directories(DefaultBoardFolder());
    WriteFile(DefaultBoardFolder() / "A_buk.bmp", "my own A");
    WriteFile(DefaultBoardFolder() / "outfile05.txt", "my own words");
    fs::create_symlink("elsewhere.bmp", DefaultBoardFolder() / "StartN.bmp");

    const CapturedRun run = RunLauncher({});
    EXPECT_EQ(run.exitCode, kProgramStatus) << run.err;
    EXPECT_EQ(ProgramStart(), StartedIn(DefaultBoardFolder()));
    EXPECT_EQ(ReadFile(DefaultBoardFolder() / "A_buk.bmp"), "my own A");
    EXPECT_EQ(ReadFile(DefaultBoardFolder() / "outfile05.txt"), "my own words");
    EXPECT_EQ(fs::read_symlink(DefaultBoardFolder() / "StartN.bmp"), "elsewhere.bmp");
    // The other 25 pictures are filled in all the same.
    EXPECT_EQ(PicturesNotAsInstalled(DefaultBoardFolder(), {"A_buk.bmp", "StartN.bmp"}), "");
    // So are those made for scaled screens, older than a picture of the user's, which Vestrel
    // then shows at every scale, and not older than an installed one, which they stand in for.
    const auto timeOf = [this](const char* name) {
        return fs::last_write_time(DefaultBoardFolder() / name);
    };
    EXPECT_EQ(ReadFile(DefaultBoardFolder() / "A_buk@2x.bmp"),
              ReadFile(kPictureFolder / "A_buk@2x.bmp"));
    EXPECT_LT(timeOf("A_buk@2x.bmp"), timeOf("A_buk.bmp"));
    for (const char* scaled :
         {"B_buk@1.25x.bmp", "B_buk@1.5x.bmp", "B_buk@1.75x.bmp", "B_buk@2x.bmp", "B_buk@3x.bmp"})
        EXPECT_GE(timeOf(scaled), timeOf("B_buk.bmp")) << scaled;
}

struct RefusalCase {
    const char* name;
    const char* fileInTheWay; // made before the run, when not null
    std::vector<std::string> arguments;
    bool homeSet;
    const char* message;
};

class Refusal : public Launcher, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndExitsWithOne) {
    const RefusalCase& c = GetParam();
    if (c.fileInTheWay != nullptr)
        WriteFile(c.fileInTheWay, "a file");
    std::unique_ptr<ScopedVariable> noHome;
    if (!c.homeSet)
        noHome = std::make_unique<ScopedVariable>("HOME", std::nullopt);

    const CapturedRun run = RunLauncher(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(ProgramStart(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, Refusal,
    testing::Values(
        RefusalCase{"FileInThePath",
                    "file",
                    {"--folder", "file/board"},
                    true,
                    "vestrel: cannot make the board folder file/board: Not a directory\n"},
        RefusalCase{"FolderIsAFile",
                    "file",
                    {"--folder", "file"},
                    true,
                    "vestrel: cannot use the board folder file: it is a file, not a folder\n"},
        RefusalCase{"NoHome",
                    nullptr,
                    {},
                    false,
                    "vestrel: HOME is not set, so there is no board folder; name one with "
                    "--folder\n"}),
    ParamName{});

TEST_F(Launcher, RefusesAFolderItMayNotWriteIn) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write in any folder on a writable file system";
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    const CapturedRun run = RunLauncher({"--folder", "locked"});
    fs::permissions("locked", fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vestrel: cannot write in the board folder locked: Permission denied\n");
    EXPECT_EQ(ProgramStart(), "");
    EXPECT_TRUE(fs::is_empty("locked"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* outStart; // what standard output begins with
    const char* errStart; // what standard error begins with
};

class Usage : public Launcher, public testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, AnswersAndStartsNothing) {
    const UsageCase& c = GetParam();
    const CapturedRun run = RunLauncher(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    EXPECT_EQ(ProgramStart(), "");
    EXPECT_TRUE(fs::is_empty(Home()));
}

constexpr const char* kUsageLine = "Usage: vestrel [--folder DIR]\n";

INSTANTIATE_TEST_SUITE_P(
    Launcher, Usage,
    testing::Values(
        UsageCase{"Help", {"--help"}, 0, kUsageLine, ""},
        UsageCase{"ShortHelp", {"-h"}, 0, kUsageLine, ""},
        UsageCase{"Version", {"--version"}, 0, "vestrel " VESTREL_VERSION "\n", ""},
        UsageCase{"UnknownOption",
                  {"--frobnicate"},
                  2,
                  "",
                  "vestrel: unknown argument '--frobnicate'\nUsage: vestrel [--folder DIR]\n"},
        UsageCase{"FolderWithoutValue", {"--folder"}, 2, "", "vestrel: --folder needs a folder\n"},
        UsageCase{"EmptyFolder", {"--folder", ""}, 2, "", "vestrel: the folder name is empty\n"},
        UsageCase{
            "EmptyFolderWithEquals", {"--folder="}, 2, "", "vestrel: the folder name is empty\n"}),
    ParamName{});

} // namespace
