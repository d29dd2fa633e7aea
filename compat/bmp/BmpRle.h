#pragma once

#include "BmpHeader.h"
#include "PixelImage.h"

#include <cstdint>
#include <span>
#include <string>

// Decodes the RLE8 or RLE4 stream of a checked bottom-up header into an image of its size.
// Pixels the stream skips keep what the image holds; pixels past the end of a line are dropped.
// Gives why it fails (the stream ends before the bitmap does), or an empty string.
std::string DecodeBmpRle(const BmpHeader& header, std::span<const std::uint8_t> stream,
                         PixelImage& image);
