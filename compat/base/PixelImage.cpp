/*
 * Gives an image a new size and one colour, keeping no old pixels.
 */
#include "PixelImage.h"

void PixelImage::resize(int w, int h, std::uint32_t colour) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour);
}
