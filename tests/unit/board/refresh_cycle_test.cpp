#include "board/BoardLayout.h"
#include "board/RefreshCycle.h"

#include "HeadlessBoard.h"
#include "TestPictures.h"
#include "support/ForeignFileLock.h"
#include "support/TempWorkingFolder.h"

#include "CWinApp.h"
#include "ExceptionReport.h"
#include "MessageBox.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Six words, rows first: its letters, in slot order, are the marks of a fully set board.
constexpr char kFullGridMarks[] = "housingabilitydynamospickledfjordicquizbox";
constexpr char kFullGrid[] = "housing\r\nability\r\ndynamos\r\npickled\r\nfjordic\r\nquizbox\r\n";
constexpr char kAllLetters[] = "abcdefghijklmnopqrstuvwxyz";
constexpr char kGridFile[] = "outfile05.txt";

class RefreshCycleTest : public testing::Test {
protected:
    void StartBoard() { ShowStartBoard(board.Slots(), board.Tiles()); }
    // A press of Update Screen, run and reported the way the window layer runs a handler.
    void Press() {
        AfxRunHandler([&] { RunRefreshCycle(board.Control(), board.Slots(), board.Tiles()); });
    }
    // True when nobody holds the grid file: the cycle must not keep it past its end.
    static bool GridFileIsFree() {
        const int fd = open(kGridFile, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return true;
        const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);
        return free;
    }

    // What a generator the press started leaves in the folder, which it does in its own time.
    bool WaitForFile(const char* name) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!folder.Exists(name) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return folder.Exists(name);
    }

    TempWorkingFolder folder;
    HeadlessBoard board;
};

struct GridCase {
    const char* what;
    std::string bytes;
    const char* marks; // what the 42 slots show afterwards, as ExpectSlotsShow reads it
};

std::string FullGridWith(std::size_t offset, char byte) {
    std::string grid = kFullGrid;
    grid[offset] = byte;
    return grid;
}

TEST_F(RefreshCycleTest, ReadsEveryKindOfGridFileByPositionAlone) {
    const std::string full = kFullGrid;
    const GridCase cases[] = {
        {"six CR LF lines", full, kFullGridMarks},
        {"no last line end", full.substr(0, 52), kFullGridMarks},
        {"empty", "", ".........................................."},
        {"30 bytes", full.substr(0, 30), "housingabilitydynamospic.................."},
        {"first line in capitals", "HOUSING" + full.substr(7),
         ".......abilitydynamospickledfjordicquizbox"},
        {"LF line ends", "housing\nability\ndynamos\npickled\nfjordic\nquizbox\n",
         "housingbility.namos.pkled.fjdic.quiox....."},
        {"text after the sixth line, past 100 bytes",
         full + "and then some words that nobody asked for, on and on and on\r\n", kFullGridMarks},
        {"a Cyrillic byte at slot 10", FullGridWith(12, static_cast<char>(0xE0)),
         "housingabi.itydynamospickledfjordicquizbox"},
        {"bytes above 0x7F and digits at line ends", FullGridWith(7, static_cast<char>(0xFF)),
         kFullGridMarks},
    };
    WriteBoardPictures(kAllLetters);
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartBoard();
        folder.Write(kGridFile, c.bytes);
        Press();
        EXPECT_SLOTS_SHOW(board, c.marks);
        EXPECT_BOARD_PLACED(board);
        EXPECT_TRUE(board.backend.messageBoxes.empty());
        EXPECT_TRUE(GridFileIsFree());
    }
}

TEST_F(RefreshCycleTest, CrossingShowsTheColumnLetter) {
    // Word 0 "abcdefg" and word 3 "hijklmn" cross at (160, 100): 'b' in the row, 'i' in the column.
    WriteBoardPictures(kAllLetters);
    StartBoard();
    folder.Write(kGridFile, "abcdefg\r\nxxxxxxx\r\nxxxxxxx\r\nhijklmn\r\n");
    Press();
    const std::vector<HWND>& stacking = WindowSystem::Instance().TopLevelWindows();
    const auto top = std::find_if(stacking.begin(), stacking.end(), [](HWND hWnd) {
        return hWnd->rect.left == 160 && hWnd->rect.top == 100;
    });
    ASSERT_NE(top, stacking.end());
    ASSERT_EQ(*top, board.TileHandle(22));
    EXPECT_EQ(board.Slots()[22].m_strBitmap, "I_buk.bmp");
    EXPECT_EQ(board.Slots()[1].m_strBitmap, "B_buk.bmp");
}

enum class GridInPlace { nothing, folder, heldFile };

struct FileErrorCase {
    const char* what;
    GridInPlace grid;
    const char* text;
};

TEST_F(RefreshCycleTest, GridFileThatCannotBeOpenedIsReportedAndChangesNothing) {
    // The held file comes last: once it is let go, the press after the cases reads it.
    const FileErrorCase cases[] = {
        {"missing", GridInPlace::nothing, "outfile05.txt was not found."},
        {"a folder", GridInPlace::folder, "Access to outfile05.txt was denied."},
        {"held by another process", GridInPlace::heldFile,
         "A sharing violation occurred while accessing outfile05.txt."},
    };
    WriteBoardPictures(kAllLetters);
    StartBoard();
    // Something a tile's click and a user's key did since, which a failed press must not undo.
    WindowSystem::Instance().ActivatedBySystem(board.TileHandle(3));
    board.Tiles()[7]->ShowWindow(SW_HIDE);
    for (const FileErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(kGridFile);
        if (c.grid == GridInPlace::folder)
            std::filesystem::create_directory(kGridFile);
        if (c.grid == GridInPlace::heldFile)
            folder.Write(kGridFile, kFullGrid);
        const SlotState slots = board.SlotsNow();
        const TileWindowState windows = board.Windows();
        board.backend.messageBoxes.clear();
        {
            std::optional<ForeignFileLock> generator;
            if (c.grid == GridInPlace::heldFile)
                generator.emplace(kGridFile);
            Press();
        }
        ASSERT_EQ(board.backend.messageBoxes.size(), 1u);
        const RecordingBackend::MessageBoxCall& box = board.backend.messageBoxes[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, AfxGetAppName());
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(board.SlotsNow(), slots);
        EXPECT_EQ(board.Windows(), windows);
    }
    // Once the generator lets go, the same file is read.
    Press();
    EXPECT_SLOTS_SHOW(board, kFullGridMarks);
}

TEST_F(RefreshCycleTest, MissingLetterPictureKeepsThePreviousPictureUntilItAppears) {
    WriteBoardPictures("housingabilitydynamospickledfjordicuizbox"); // all but 'q'
    StartBoard();
    folder.Write(kGridFile, kFullGrid);
    Press();
    // Slot 35 is named after 'q' already but still shows the start picture, silently.
    EXPECT_EQ(board.Slots()[35].m_strBitmap, "Q_buk.bmp");
    EXPECT_EQ(PictureColour(board.Slots()[35].m_bmpLetter), kStartColour);
    EXPECT_TRUE(board.backend.messageBoxes.empty());
    EXPECT_EQ(PictureColour(board.Slots()[36].m_bmpLetter), LetterColour('u'));

    WriteBoardPictures("q");
    Press();
    EXPECT_SLOTS_SHOW(board, kFullGridMarks);
}

TEST_F(RefreshCycleTest, EveryPressReloadsEveryPictureAndPlacesEveryTile) {
    WriteBoardPictures(kAllLetters);
    StartBoard();
    folder.Write(kGridFile, std::string(kFullGrid).substr(0, 30));
    Press();
    const SlotState first = board.SlotsNow();
    const TileWindowState placed = board.Windows();

    // The files change between presses, also the start picture that slots 24 to 41 still show.
    WritePicture("H_buk.bmp", 60, 60, 0x123456);
    WritePicture("StartN.bmp", 60, 60, 0x654321);
    WindowSystem::Instance().ActivatedBySystem(board.TileHandle(1));
    Press();
    const SlotState second = board.SlotsNow();
    EXPECT_EQ(second.names, first.names);
    for (std::size_t k = 0; k < first.bitmaps.size(); ++k)
        EXPECT_NE(second.bitmaps[k], first.bitmaps[k]) << "slot " << k << " was not reloaded";
    EXPECT_EQ(PictureColour(board.Slots()[0].m_bmpLetter), 0x123456u);
    EXPECT_EQ(PictureColour(board.Slots()[41].m_bmpLetter), 0x654321u);
    EXPECT_EQ(board.Windows(), placed);
}

TEST_F(RefreshCycleTest, AMissingGridFileStillStartsTheGeneratorThatMakesIt) {
    // Written whole under another name and renamed, so that a press reads all of it or nothing.
    folder.WriteScript("Tarm.exe", "[ -e outfile05.txt ] && exit\n"
                                   "cp grid outfile05.tmp\n"
                                   "mv outfile05.tmp outfile05.txt\n");
    folder.Write("grid", kFullGrid);
    WriteBoardPictures(kAllLetters);
    StartBoard();
    Press();
    ASSERT_EQ(board.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(board.backend.messageBoxes[0].text, "outfile05.txt was not found.");
    ASSERT_TRUE(WaitForFile(kGridFile)) << "the press did not start the generator";
    Press();
    EXPECT_SLOTS_SHOW(board, kFullGridMarks);
}

TEST_F(RefreshCycleTest, StartsTheGeneratorWithoutWaitingForIt) {
    // The generator stands in the working folder. It marks that it ran there, then holds on until
    // the test lets it go (or gives up after ten seconds), then marks that it finished.
    folder.WriteScript("Tarm.exe", ": > generator-started\n"
                                   "n=0\n"
                                   "while [ ! -e generator-released ] && [ $n -lt 1000 ]; do\n"
                                   "  sleep 0.01; n=$((n + 1))\n"
                                   "done\n"
                                   ": > generator-finished\n");
    WriteBoardPictures(kAllLetters);
    StartBoard();
    folder.Write(kGridFile, kFullGrid);
    Press();
    EXPECT_FALSE(folder.Exists("generator-finished")) << "the press waited for the generator";
    EXPECT_SLOTS_SHOW(board, kFullGridMarks);

    EXPECT_TRUE(WaitForFile("generator-started"));
    folder.Write("generator-released", "");
    EXPECT_TRUE(WaitForFile("generator-finished"));
}

} // namespace
