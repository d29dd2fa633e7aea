#pragma once

#include "DibImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The strict bitmap loader behind LoadImageA. A file loads only when it is a Windows bitmap by
// its own header and its pixel data lies wholly inside it; everything else is a failure with a
// reason a person can read (the picture checker prints it).
struct BitmapLoadResult {
    std::unique_ptr<DibImage> image; // null on failure
    std::string error;               // why it failed; empty on success
};

BitmapLoadResult DecodeBitmap(std::span<const std::uint8_t> file);
BitmapLoadResult LoadBitmapFile(const std::string& path);
