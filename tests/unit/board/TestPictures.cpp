/*
 * Gives each picture file a colour of its own, so that a slot's name and the picture it really
 * loaded can be checked apart. Writing and checking derive names and colours from the same
 * letters, which must be lower-case a to z because the capital is found by subtraction.
 */
#include "TestPictures.h"

#include "HeadlessBoard.h"

#include "support/BmpWriter.h"

#include "DibImage.h"

#include <gtest/gtest.h>

void WritePicture(const std::string& name, int width, int height, std::uint32_t rgb) {
    WriteBytesToFile(name, MakeSolidBmp(width, height, rgb));
}

void WriteBoardPictures(std::string_view letters) {
    WritePicture("StartN.bmp", 60, 60, kStartColour);
    for (char letter : letters)
        WritePicture(std::string(1, static_cast<char>(letter - 'a' + 'A')) + "_buk.bmp", 60, 60,
                     LetterColour(letter));
}

std::optional<std::uint32_t> PictureColour(const CBitmap& bitmap) {
    const DibImage* image = bitmap.GetBitmapHandle();
    if (image == nullptr)
        return std::nullopt;
    // The mask leaves only 0xRRGGBB, the form in which the expected colours are given.
    return image->image().at(0, 0) & 0xFFFFFFu;
}

void ExpectSlotsShow(HeadlessBoard& board, std::string_view marks, const char* file, int line) {
    SCOPED_TRACE(testing::Message() << "slots checked at " << file << ":" << line);
    // Stops at a wrong count, since the loop below runs over the marks and would index past the
    // slots.
    ASSERT_EQ(marks.size(), std::size_t(kTileCount));
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const BoardSlot& slot = board.Slots()[k];
        const char mark = marks[k];
        const std::string name =
            mark == '.' ? "StartN.bmp"
                        : std::string(1, static_cast<char>(mark - 'a' + 'A')) + "_buk.bmp";
        EXPECT_EQ(slot.m_strBitmap.view(), name) << "slot " << k;
        // For the mark 'h' the slot must be named H_buk.bmp and show 0x200068.
        EXPECT_EQ(PictureColour(slot.m_bmpLetter), mark == '.' ? kStartColour : LetterColour(mark))
            << "slot " << k;
    }
}
