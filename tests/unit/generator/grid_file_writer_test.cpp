#include "GridFileWriter.h"
#include "LockHolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;

const std::string kNewGrid = "cavalry\r\nscoring\r\nreverie\r\nhatchet\r\ntarrier\r\ntransit\r\n";

TEST(GridFileWriterTest, CreatesAMissingFile) {
    TempFolder folder;
    GridFileWriter(100ms).write((folder / "outfile05.txt").string(), kNewGrid);
    EXPECT_EQ(ReadFileBytes(folder / "outfile05.txt"), kNewGrid);
}

TEST(GridFileWriterTest, ReplacesALongerFileWhole) {
    TempFolder folder;
    WriteFileBytes(folder / "outfile05.txt", std::string(300, 'x'));
    GridFileWriter(100ms).write((folder / "outfile05.txt").string(), kNewGrid);
    EXPECT_EQ(ReadFileBytes(folder / "outfile05.txt"), kNewGrid);
}

TEST(GridFileWriterTest, GivesUpOnALockHeldElsewhereAndLeavesTheFile) {
    TempFolder folder;
    const std::string old = "old grid\r\n";
    WriteFileBytes(folder / "outfile05.txt", old);
    LockHolder holder(folder / "outfile05.txt");
    try {
        GridFileWriter(50ms).write((folder / "outfile05.txt").string(), kNewGrid);
        FAIL() << "wrote while another process held the lock";
    } catch (const GridFileError& e) {
        EXPECT_NE(std::string(e.what()).find("held by another program"), std::string::npos)
            << e.what();
    }
    holder.release();
    EXPECT_EQ(ReadFileBytes(folder / "outfile05.txt"), old);
}

TEST(GridFileWriterTest, AFileItMayNotOpenIsAnErrorAndStaysAsItWas) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "outfile05.txt");
    EXPECT_THROW(GridFileWriter(50ms).write((folder / "outfile05.txt").string(), kNewGrid),
                 GridFileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "outfile05.txt"));
}

} // namespace
