// Feeds any bytes to the bitmap loader as the content of a picture file. The loader must never
// crash or read outside the file, and what it gives must be whole: a picture with every pixel
// set and opaque and no error, or no picture and a reason.
#include "BitmapLoader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BitmapLoadResult result = DecodeBitmap({data, size});
    if (!result.image) {
        if (result.error.empty())
            std::abort();
        return 0;
    }
    const PixelImage& image = *result.image;
    const int depth = result.bitsPerPixel;
    const bool knownDepth =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    if (!result.error.empty() || !knownDepth || image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        std::abort();
    for (std::uint32_t pixel : image.pixels)
        if ((pixel >> 24) != 0xFF)
            std::abort();
    return 0;
}
