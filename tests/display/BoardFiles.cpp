/*
 * Makes the input files for a board in a given folder: one solid 4 by 4 bitmap for each letter,
 * and a text file of six words. Name and colour both follow from the letter alone, so a test can
 * work out the expected pixels again through LetterColour.
 */
#include "BoardFiles.h"

#include "support/BmpWriter.h"

#include <cctype>

const std::array<std::string, 6> kWordsCrossingUnlike = {"abcdefg", "hijklmn", "opqrstu",
                                                         "vwxyzvw", "xyzvwxy", "zvwxyzv"};

std::uint32_t LetterColour(char letter) {
    // Only 'a' to 'z' keep each channel within its byte: red runs from 20 to 245, green from 240
    // down to 15. For 'c', i is 2, giving 38, 222, 40.
    const auto i = static_cast<std::uint32_t>(letter - 'a');
    const std::uint32_t red = 20 + 9 * i;
    const std::uint32_t green = 240 - 9 * i;
    const std::uint32_t blue = (i % 2 == 0) ? 40 : 200;
    return red << 16 | green << 8 | blue;
}

std::filesystem::path LetterPictureName(char letter) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) +
           "_buk.bmp";
}

void WriteLetterPictures(const std::filesystem::path& folder, std::string_view letters) {
    for (char letter : letters)
        WriteBytesToFile(folder / LetterPictureName(letter),
                         MakeSolidBmp(4, 4, LetterColour(letter)));
}

void WriteGridFile(const std::filesystem::path& folder, const std::array<std::string, 6>& words) {
    std::string text;
    for (const std::string& word : words)
        text += word + "\r\n";
    WriteTextToFile(folder / "outfile05.txt", text);
}
