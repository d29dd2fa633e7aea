/*
 * Picks the best fitting image in one pass, whatever order the sizes come in.
 */
#include "IconImage.h"

const PixelImage* IconImage::ImageForSize(int size) const& {
    const PixelImage* best = nullptr;
    for (const PixelImage& image : m_images) {
        if (image.width == size)
            return &image;
        const bool larger = image.width > size;
        // For 24 among 16, 48, 32: 16 starts, 48 replaces it, then 32, being nearer.
        if (best == nullptr || (larger && (best->width < size || image.width < best->width)) ||
            (!larger && best->width < size && image.width > best->width))
            best = &image;
    }
    return best;
}
