#pragma once

#include "CGdiObject.h"

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

class CBitmap : public CGdiObject {
public:
    // The header of the bitmap held; 0 and the record untouched when none is held. Its bmBits
    // are for reading only: bitmaps loaded from one unchanged file share their pixels.
    int GetBitmap(BITMAP* pBitMap) const;
    HBITMAP GetBitmapHandle() const;
    operator HBITMAP() const { return GetBitmapHandle(); }
};
