/*
 * Describes the held bitmap in a BITMAP record, taking size, depth and pixel pointer from the
 * DibImage behind the handle.
 */
#include "CBitmap.h"

#include "DibImage.h"

HBITMAP CBitmap::GetBitmapHandle() const { return static_cast<HBITMAP>(m_hObject); }

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    const DibImage* dib = GetBitmapHandle();
    if (dib == nullptr || pBitMap == nullptr)
        return 0;
    pBitMap->bmType = 0;
    pBitMap->bmWidth = dib->width();
    pBitMap->bmHeight = dib->height();
    // Four bytes a pixel, whatever depth bmBitsPixel reports.
    pBitMap->bmWidthBytes = dib->width() * 4;
    pBitMap->bmPlanes = 1;
    pBitMap->bmBitsPixel = static_cast<WORD>(dib->bitsPerPixel());
    pBitMap->bmBits = const_cast<std::uint32_t*>(dib->image().pixels.data());
    return static_cast<int>(sizeof(BITMAP));
}
