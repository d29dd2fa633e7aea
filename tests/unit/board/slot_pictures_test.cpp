/*
 * Loads picture files from disk into the bitmaps of slots and checks what each load leaves behind.
 * A load that succeeds replaces the bitmap held before; one that fails leaves it alone and raises
 * no error. Leaks and lost bitmaps show as a change in DibImage::liveCount(), so each test takes
 * that count before the step it checks. Pictures are named relative to the working folder, so the
 * temporary folder is made before the first picture is written.
 */
#include "board/LetterPictures.h"
#include "board/RefreshCycle.h"

#include "HeadlessBoard.h"
#include "TestPictures.h"
#include "support/TempWorkingFolder.h"

#include "support/BmpWriter.h"

#include "DibImage.h"
#include "ExceptionReport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

// One picture file, loaded into an empty bitmap and into one that already holds the start picture.
// With width 0 the height is not looked at.
struct PictureFileCase {
    const char* what;
    std::vector<std::uint8_t> bytes; // empty: no file at all
    int width;                       // 0: the load fails
    int height;
};

// Takes a view, not a C string, so that zero bytes survive: the PNG row gives all 16 bytes, where
// a plain literal would end after 8.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(LoadBitmapFromFile, ReplacesThePictureOnlyWhenTheFileLoads) {
    TempWorkingFolder folder;
    const PictureFileCase cases[] = {
        {"1 by 1", MakeSolidBmp(1, 1, 0x112233), 1, 1},
        {"600 by 300", MakeSolidBmp(600, 300, 0x445566), 600, 300},
        {"missing", {}, 0, 0},
        {"text", Bytes("housing\r\n"), 0, 0},
        {"PNG named .bmp", Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv), 0, 0},
    };
    WritePicture("StartN.bmp", 60, 60, kStartColour);
    for (const PictureFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one file name. Without this the "missing" row would load the 600 by 300
        // picture of the row before it.
        std::remove("A_buk.bmp");
        if (!c.bytes.empty())
            WriteBytesToFile("A_buk.bmp", c.bytes);

        CBitmap none;
        LoadBitmapFromFile("A_buk.bmp", &none);
        CBitmap previous;
        LoadBitmapFromFile("StartN.bmp", &previous);
        const HGDIOBJ previousHandle = previous.GetSafeHandle();
        // Counted once both bitmaps have had their first load. The next load then either swaps one
        // bitmap for another or changes nothing, so the count must stay equal in both outcomes.
        const long live = DibImage::liveCount();
        LoadBitmapFromFile("A_buk.bmp", &previous);

        EXPECT_EQ(DibImage::liveCount(), live) << "a bitmap leaked or was lost";
        BITMAP bm;
        if (c.width == 0) {
            EXPECT_EQ(none.GetSafeHandle(), nullptr);
            // The same handle, not just the same picture: a failed load must not destroy the old
            // bitmap first.
            EXPECT_EQ(previous.GetSafeHandle(), previousHandle);
        } else {
            // An assertion, because bm is not initialised and holds nothing to compare if this
            // call fails.
            ASSERT_NE(none.GetBitmap(&bm), 0);
            EXPECT_EQ(bm.bmWidth, c.width);
            EXPECT_EQ(bm.bmHeight, c.height);
            ASSERT_NE(previous.GetBitmap(&bm), 0);
            EXPECT_EQ(bm.bmWidth, c.width);
            EXPECT_EQ(bm.bmHeight, c.height);
        }
    }
}

TEST(LoadBitmapFromFile, SlotsWithTheSameNameHoldBitmapsOfTheirOwn) {
    TempWorkingFolder folder;
    WritePicture("E_buk.bmp", 60, 60, LetterColour('e'));
    const long live = DibImage::liveCount();
    {
        std::array<BoardSlot, 3> slots;
        for (BoardSlot& slot : slots) {
            LetterToBitmapName(slot.m_strBitmap, 'e');
            LoadBitmapFromFile(slot.m_strBitmap, &slot.m_bmpLetter);
        }
        // One file and one name, yet three bitmaps: a load does not share an earlier result.
        EXPECT_EQ(DibImage::liveCount(), live + 3);
        EXPECT_NE(slots[0].m_bmpLetter.GetSafeHandle(), slots[1].m_bmpLetter.GetSafeHandle());
        EXPECT_NE(slots[1].m_bmpLetter.GetSafeHandle(), slots[2].m_bmpLetter.GetSafeHandle());

        // Slot 1 is the witness. Reloading slot 0 from the changed file must leave slot 1's handle
        // and its old colour as they are.
        const HGDIOBJ other = slots[1].m_bmpLetter.GetSafeHandle();
        WritePicture("E_buk.bmp", 60, 60, 0x0000FF);
        LoadBitmapFromFile(slots[0].m_strBitmap, &slots[0].m_bmpLetter);
        EXPECT_EQ(PictureColour(slots[0].m_bmpLetter), 0x0000FFu);
        EXPECT_EQ(slots[1].m_bmpLetter.GetSafeHandle(), other);
        EXPECT_EQ(PictureColour(slots[1].m_bmpLetter), LetterColour('e'));
        EXPECT_EQ(DibImage::liveCount(), live + 3);
    }
    EXPECT_EQ(DibImage::liveCount(), live) << "slots must destroy exactly the bitmaps they hold";
}

TEST(StartBoard, WithoutTheStartPictureSlotsHoldNoBitmapUntilALetterLoads) {
    TempWorkingFolder folder;
    const long live = DibImage::liveCount();
    {
        // The board lives in an inner scope so that its slots are gone when the last count is
        // taken.
        HeadlessBoard board;
        ShowStartBoard(board.Slots(), board.Tiles());
        for (const BoardSlot& slot : board.Slots()) {
            EXPECT_EQ(slot.m_strBitmap, "StartN.bmp");
            EXPECT_EQ(slot.m_bmpLetter.GetSafeHandle(), nullptr);
        }
        EXPECT_BOARD_PLACED(board);

        // Only slot 0 gets a loadable letter; slot 1's letter has no picture, slot 2's byte is
        // none.
        WritePicture("H_buk.bmp", 60, 60, LetterColour('h'));
        // Seven bytes for slots 0 to 6: 'h' loads, 'o' renames its slot but finds no file, and the
        // capital 'U' leaves the slot with the start picture's name.
        folder.Write("outfile05.txt", "hoUSING");
        AfxRunHandler([&] { RunRefreshCycle(board.Control(), board.Slots(), board.Tiles()); });
        EXPECT_EQ(PictureColour(board.Slots()[0].m_bmpLetter), LetterColour('h'));
        EXPECT_EQ(board.Slots()[1].m_strBitmap, "O_buk.bmp");
        EXPECT_EQ(board.Slots()[1].m_bmpLetter.GetSafeHandle(), nullptr);
        EXPECT_EQ(board.Slots()[2].m_strBitmap, "StartN.bmp");
        EXPECT_EQ(board.Slots()[2].m_bmpLetter.GetSafeHandle(), nullptr);
        EXPECT_EQ(DibImage::liveCount(), live + 1);
        EXPECT_TRUE(board.backend.messageBoxes.empty());
    }
    EXPECT_EQ(DibImage::liveCount(), live);
}

} // namespace
