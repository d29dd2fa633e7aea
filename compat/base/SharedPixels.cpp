#include "SharedPixels.h"

PixelImage& SharedPixels::Writable() {
    if (m_pixels.use_count() != 1)
        m_pixels = std::make_shared<PixelImage>(*m_pixels);
    // Every PixelImage here was made mutable (make_shared<PixelImage>), and no one else holds it.
    return const_cast<PixelImage&>(*m_pixels);
}
