#pragma once

#include "GdiObjectData.h"
#include "PixelImage.h"

// A decoded device-independent bitmap. Counts its live instances so that tests can see that
// every bitmap is destroyed exactly once.
class DibImage : public GdiObjectData {
public:
    DibImage(PixelImage image, int bitsPerPixel);
    DibImage(const DibImage& other);
    DibImage& operator=(const DibImage&) = delete;
    ~DibImage() override;

    const PixelImage& image() const { return m_image; }
    PixelImage& image() { return m_image; }
    int width() const { return m_image.width; }
    int height() const { return m_image.height; }
    int bitsPerPixel() const { return m_bitsPerPixel; }

    static long liveCount();

private:
    PixelImage m_image;
    int m_bitsPerPixel;
};
