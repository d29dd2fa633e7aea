#include "GridFileWriter.h"

#include "support/ForeignFileLock.h"
#include "support/NfsLikeFolderTest.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

const std::string kGridFile = "outfile05.txt";
const std::string kNewGrid = "cavalry\r\nscoring\r\nreverie\r\nhatchet\r\ntarrier\r\ntransit\r\n";

using GridFileWriterTest = ScratchFolder;

TEST_F(GridFileWriterTest, CreatesAMissingFile) {
    GridFileWriter(100ms).write(kGridFile, kNewGrid);
    EXPECT_EQ(ReadFile(kGridFile), kNewGrid);
}

TEST_F(GridFileWriterTest, ReplacesALongerFileWhole) {
    WriteFile(kGridFile, std::string(300, 'x'));
    GridFileWriter(100ms).write(kGridFile, kNewGrid);
    EXPECT_EQ(ReadFile(kGridFile), kNewGrid);
}

TEST_F(GridFileWriterTest, GivesUpOnALockHeldElsewhereAndLeavesTheFile) {
    const std::string old = "old grid\r\n";
    WriteFile(kGridFile, old);
    {
        const ForeignFileLock viewer(kGridFile);
        try {
            GridFileWriter(50ms).write(kGridFile, kNewGrid);
            FAIL() << "wrote while another process held the lock";
        } catch (const GridFileError& e) {
            EXPECT_NE(std::string(e.what()).find("held by another program"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(ReadFile(kGridFile), old);
}

TEST_F(GridFileWriterTest, AFileItMayNotOpenIsAnErrorAndStaysAsItWas) {
    std::filesystem::create_directory(kGridFile);
    EXPECT_THROW(GridFileWriter(50ms).write(kGridFile, kNewGrid), GridFileError);
    EXPECT_TRUE(std::filesystem::is_directory(kGridFile));
}

// Files of this process may grow to `bytes` and no further while it lives: a full disk, as a
// write sees it (EFBIG instead of the signal that would end the test).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

struct FailedWriteCase {
    const char* name;
    std::optional<std::string> before; // nothing: there was no grid file
};

void PrintTo(const FailedWriteCase& failedWrite, std::ostream* os) {
    *os << failedWrite.name;
}

class GridFileWriterFailedWrite : public ScratchFolder,
                                  public testing::WithParamInterface<FailedWriteCase> {};

// The new grid does not fit on the "disk"; the old one (shorter) does, and comes back whole. Where
// there was no grid file, none is left behind.
TEST_P(GridFileWriterFailedWrite, LeavesTheFolderAsItWas) {
    const std::optional<std::string>& before = GetParam().before;
    if (before)
        WriteFile(kGridFile, *before);
    {
        const FileSizeLimit disk(20);
        EXPECT_THROW(GridFileWriter(50ms).write(kGridFile, kNewGrid), GridFileError);
    }
    if (before)
        EXPECT_EQ(ReadFile(kGridFile), *before);
    else
        EXPECT_FALSE(std::filesystem::exists(kGridFile));
}

INSTANTIATE_TEST_SUITE_P(Cases, GridFileWriterFailedWrite,
                         testing::Values(FailedWriteCase{"OldGrid", "old grid\r\n"},
                                         FailedWriteCase{"EmptyFile", ""},
                                         FailedWriteCase{"NoFile", std::nullopt}),
                         [](const auto& param) { return std::string(param.param.name); });

// The generator writes a board folder in a network home too, where the server may keep no
// locks at all.
using GridFileWriterOnNfsLikeFolder = NfsLikeFolderTest;

TEST_P(GridFileWriterOnNfsLikeFolder, ReplacesTheGrid) {
    WriteFile(Backing() / kGridFile, "old grid\r\n");
    GridFileWriter(100ms).write(kGridFile, kNewGrid);
    EXPECT_EQ(ReadFile(Backing() / kGridFile), kNewGrid);
}

INSTANTIATE_TEST_SUITE_P(Folders, GridFileWriterOnNfsLikeFolder, EachNfsLikeFolder(), NfsLocksName);

} // namespace
