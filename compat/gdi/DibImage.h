#pragma once

#include "GdiObjectData.h"
#include "SharedPixels.h"

// A decoded device-independent bitmap. Bitmaps loaded from one unchanged file share their
// pixels until one is drawn on. Counts its live instances so that tests can see that every
// bitmap is destroyed exactly once.
class DibImage : public GdiObjectData {
public:
    DibImage(PixelImage image, int bitsPerPixel);
    DibImage(SharedPixels pixels, int bitsPerPixel);
    DibImage(const DibImage& other);
    DibImage& operator=(const DibImage&) = delete;
    ~DibImage() override;

    const PixelImage& image() const { return *m_pixels; }
    // What a memory context selecting this bitmap draws on, and copies from.
    SharedPixels& pixels() { return m_pixels; }
    int width() const { return m_pixels->width; }
    int height() const { return m_pixels->height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }

    static long liveCount();

private:
    SharedPixels m_pixels;
    int m_bitsPerPixel;
};
