#include "GridFileWriter.h"

#include "support/ForeignFileLock.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
