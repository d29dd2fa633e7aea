#pragma once

#include "PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The strict bitmap loader behind LoadImageA. A file loads only when it is a Windows bitmap by
// its own header and its pixel data lies wholly inside it; everything else is a failure with a
// reason a person can read (the picture checker prints it).
struct BitmapLoadResult {
    std::optional<PixelImage> image; // none on failure
    int bitsPerPixel = 0;            // the file's own depth, as the picture checker reports it
    std::string error;               // why it failed; empty on success
};

// A decoded picture takes four bytes a pixel, and an RLE file of a few bytes can name a huge
// picture, so the pixel count is capped: 16 Mi pixels (64 MiB decoded, 4096 x 4096) is far
// beyond any letter picture and far below the memory of any machine the board runs on.
inline constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t{1} << 24;
// Twice the largest uncompressed file the pixel cap lets through, which leaves room for unusual
// headers and trailing bytes; anything larger is not read at all.
inline constexpr std::uint64_t kMaxBitmapFileBytes = std::uint64_t{128} << 20;

BitmapLoadResult DecodeBitmap(std::span<const std::uint8_t> file);
BitmapLoadResult LoadBitmapFile(const std::string& path);
