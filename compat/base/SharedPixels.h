#pragma once

#include "PixelImage.h"

#include <memory>

// Pixels that several owners share until one of them draws: the loads of one unchanged picture
// file, and the tiles showing that picture. A press puts the same few pictures on 42 tiles, and
// copying each, four times the pixels on a screen scaled by 2, was most of its work. Drawing
// takes a copy of its own first, so no sharer ever sees another's drawing.
class SharedPixels {
public:
    SharedPixels() : m_pixels(std::make_shared<PixelImage>()) {}
    explicit SharedPixels(PixelImage pixels)
        : m_pixels(std::make_shared<PixelImage>(std::move(pixels))) {}

    const PixelImage& operator*() const { return *m_pixels; }
    const PixelImage* operator->() const { return m_pixels.get(); }

    // The pixels to draw on, a copy of their own first when others share them.
    PixelImage& Writable();
    // Shows the other's pixels from now on: the same pixels, not a copy.
    void Share(const SharedPixels& other) { m_pixels = other.m_pixels; }
    // Whether both are the very same pixels (not merely equal ones).
    bool SameAs(const SharedPixels& other) const { return m_pixels == other.m_pixels; }

private:
    // Always made as a mutable PixelImage, so that the sole owner may draw on it in place.
    std::shared_ptr<const PixelImage> m_pixels;
};
