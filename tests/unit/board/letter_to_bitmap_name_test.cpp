#include "board/LetterPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The naming rule in its own words: the upper-case letter, then "_buk.bmp".
std::string PictureNameByRule(int byte) {
    return std::string(1, static_cast<char>(byte - 'a' + 'A')) + "_buk.bmp";
}

TEST(LetterToBitmapName, EveryByteFollowsTheRule) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        CString name(kStartPictureName);
        LetterToBitmapName(name, static_cast<char>(byte));
        const bool lowercase = byte >= 0x61 && byte <= 0x7A;
        EXPECT_EQ(name.view(),
                  lowercase ? PictureNameByRule(byte) : std::string(kStartPictureName));
    }
}

struct NamedCase {
    char letter;
    const char* before;
    const char* after;
};

TEST(LetterToBitmapName, NamedExamples) {
    const NamedCase cases[] = {
        {'a', "StartN.bmp", "A_buk.bmp"},
        {'q', "StartN.bmp", "Q_buk.bmp"},
        {'z', "B_buk.bmp", "Z_buk.bmp"},
        {'q', "", "Q_buk.bmp"},
        // Neighbours of the range and the bytes a grid file holds besides letters.
        {'A', "K_buk.bmp", "K_buk.bmp"},
        {'`', "K_buk.bmp", "K_buk.bmp"},
        {'{', "K_buk.bmp", "K_buk.bmp"},
        {'7', "K_buk.bmp", "K_buk.bmp"},
        {' ', "K_buk.bmp", "K_buk.bmp"},
        {'\r', "K_buk.bmp", "K_buk.bmp"},
        {'\n', "K_buk.bmp", "K_buk.bmp"},
        {'\0', "K_buk.bmp", "K_buk.bmp"},
        // A Cyrillic letter of the Windows-1251 code page is negative as a signed character.
        {static_cast<char>(0xE0), "StartN.bmp", "StartN.bmp"},
        {static_cast<char>(0xE0), "", ""},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(std::string("letter ") + std::to_string(static_cast<unsigned char>(c.letter)) +
                     " on \"" + c.before + "\"");
        CString name(c.before);
        LetterToBitmapName(name, c.letter);
        EXPECT_EQ(name, c.after);
    }
}

} // namespace
