#include "LoadImage.h"

#include "BitmapLoader.h"
#include "DibImage.h"

#include <new>

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    // Only what the board asks for is offered: a bitmap file at its own size, as a DIB section
    // or not (every bitmap here is device-independent).
    constexpr UINT kOfferedFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    if (name == nullptr || type != IMAGE_BITMAP || cx != 0 || cy != 0 ||
        (fuLoad & LR_LOADFROMFILE) == 0 || (fuLoad & ~kOfferedFlags) != 0)
        return nullptr;
    BitmapLoadResult loaded = LoadBitmapFile(name);
    if (!loaded.image)
        return nullptr;
    // Memory running out is a failed load, as it is while decoding.
    try {
        return new DibImage(std::move(*loaded.image), loaded.bitsPerPixel);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
