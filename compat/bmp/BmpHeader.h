#pragma once

#include "BmpBitfields.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The compressions a bitmap header can name, by their numbers in the file.
enum class BmpCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3 };

// What the headers of a bitmap file say about its pixels, once checked against the file: the
// picture is within the size limits, and its palette, masks and (uncompressed) pixel rows lie
// inside the file, so decoding needs no further bounds checks for them.
struct BmpHeader {
    int width = 0;
    int height = 0; // the number of rows, whichever way they run
    bool topDown = false;
    int bitsPerPixel = 0;
    BmpCompression compression = BmpCompression::Rgb;
    BmpChannelMasks masks{}; // for 16, 24 and 32 bits
    // For 1 to 8 bits, one 0xFFRRGGBB entry for every possible index; indexes the file lists no
    // colour for are black.
    std::vector<std::uint32_t> palette;
    std::size_t pixelOffset = 0;
    std::size_t rowBytes = 0; // of an uncompressed row, padded to 4 bytes
};

// Reads and checks the headers of a bitmap file; gives why it fails, or an empty string.
std::string ParseBmpHeader(std::span<const std::uint8_t> file, BmpHeader& header);
