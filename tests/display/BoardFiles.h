#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The files the program reads from its current folder, made for the tests.

// Six words whose crossings all differ: every crossing letter of a vertical word (v to z)
// differs from the horizontal word's (a to u), so each of the nine crossings shows whose letter
// lies on top.
extern const std::array<std::string, 6> kWordsCrossingUnlike;

// A colour of its own for each letter a to z, so that a square's colour names its letter.
std::uint32_t LetterColour(char letter);
std::filesystem::path LetterPictureName(char letter); // "A_buk.bmp" for 'a'
// Solid pictures for the given letters, each in its letter's colour.
void WriteLetterPictures(const std::filesystem::path& folder, std::string_view letters);
// The grid file: six words, each line ended by CR LF.
void WriteGridFile(const std::filesystem::path& folder, const std::array<std::string, 6>& words);
