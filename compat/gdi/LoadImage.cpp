#include "LoadImage.h"

#include "BitmapLoader.h"

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    // Only what the board asks for is offered: a bitmap file at its own size, as a DIB section
    // or not (every bitmap here is device-independent).
    constexpr UINT kOfferedFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    if (name == nullptr || type != IMAGE_BITMAP || cx != 0 || cy != 0 ||
        (fuLoad & LR_LOADFROMFILE) == 0 || (fuLoad & ~kOfferedFlags) != 0)
        return nullptr;
    return LoadBitmapFile(name).image.release();
}
