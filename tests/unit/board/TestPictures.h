#pragma once

#include "board/BoardSlot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class HeadlessBoard;

// Pictures for board tests: solid 24-bit bitmaps whose colour tells which file a slot loaded.
inline constexpr std::uint32_t kStartColour = 0x808080;
constexpr std::uint32_t LetterColour(char letter) {
    return 0x200000u + static_cast<unsigned char>(letter);
}

// Writes a solid picture into the working folder.
void WritePicture(const std::string& name, int width, int height, std::uint32_t rgb);
// "StartN.bmp" and the given letters' pictures at 60 by 60 in their colours.
void WriteBoardPictures(std::string_view letters);
// The colour (0xRRGGBB) of the top-left pixel of the picture held, or nothing when none is held.
std::optional<std::uint32_t> PictureColour(const CBitmap& bitmap);

// Checks all 42 slots against a row of 42 marks, one per slot: a letter means the slot is named
// after that letter and shows its picture, '.' that it is named "StartN.bmp" and shows the start
// picture. Reports the caller's line.
void ExpectSlotsShow(HeadlessBoard& board, std::string_view marks, const char* file, int line);
#define EXPECT_SLOTS_SHOW(board, marks) ExpectSlotsShow(board, marks, __FILE__, __LINE__)
