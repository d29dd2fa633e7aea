/*
 * Builds, copies and destroys bitmaps, keeping one process-wide atomic count of those alive.
 */
#include "DibImage.h"

#include <atomic>

namespace {
std::atomic<long> g_liveDibs{0};
}

DibImage::DibImage(PixelImage image, int bitsPerPixel)
    : DibImage(SharedPixels(std::move(image)), bitsPerPixel) {}

DibImage::DibImage(SharedPixels pixels, int bitsPerPixel)
    : m_pixels(std::move(pixels)), m_bitsPerPixel(bitsPerPixel) {
    ++g_liveDibs;
}

DibImage::DibImage(const DibImage& other)
    : GdiObjectData(other), m_pixels(other.m_pixels), m_bitsPerPixel(other.m_bitsPerPixel) {
    // A copy counts by itself, since its destructor will take one off again.
    ++g_liveDibs;
}

DibImage::~DibImage() { --g_liveDibs; }

long DibImage::liveCount() { return g_liveDibs.load(); }

int DeleteObject(GdiObjectData* hObject) {
    if (hObject == nullptr)
        return 0;
    // The base destructor is virtual, so deleting a DibImage here lowers the count too.
    delete hObject;
    return 1;
}
