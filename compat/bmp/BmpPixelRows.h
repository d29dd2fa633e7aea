#pragma once

#include "BmpHeader.h"
#include "PixelImage.h"

#include <cstdint>
#include <span>

// Decodes the uncompressed rows of a checked header into an image of the header's size.
void DecodeBmpRows(const BmpHeader& header, std::span<const std::uint8_t> file, PixelImage& image);
