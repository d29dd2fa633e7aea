#include "LoadImage.h"

#include "BitmapLoader.h"
#include "DecodedPictures.h"
#include "DibImage.h"
#include "ScaledPictures.h"

#include <new>
#include <sys/stat.h>

namespace {

bool OlderThan(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The picture in the file, unless its file is older than the given time.
HANDLE LoadDib(const std::string& path, const timespec* notOlderThan = nullptr) {
    static DecodedPictures decoded;
    DecodedPicture loaded = decoded.Load(path);
    if (!loaded.pixels || (notOlderThan != nullptr && OlderThan(loaded.modified, *notOlderThan)))
        return nullptr;
    // Memory running out is a failed load, as it is while decoding.
    try {
        return new DibImage(std::move(*loaded.pixels), loaded.bitsPerPixel);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    // Only what the board asks for is offered: a bitmap file at its own size, as a DIB section
    // or not (every bitmap here is device-independent).
    constexpr UINT kOfferedFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    if (name == nullptr || type != IMAGE_BITMAP || cx != 0 || cy != 0 ||
        (fuLoad & LR_LOADFROMFILE) == 0 || (fuLoad & ~kOfferedFlags) != 0)
        return nullptr;
    // On a scaled screen a picture made for the scale shows sharper than the picture enlarged;
    // one that does not load leaves the picture itself to load. A missing picture fails to load at
    // every scale.
    const std::vector<std::string> scaled = ScaledPictureNames(name, PictureScale());
    struct stat picture {};
    if (!scaled.empty() && ::stat(name, &picture) == 0)
        for (const std::string& candidate : scaled)
            if (HANDLE hImage = LoadDib(candidate, &picture.st_mtim))
                return hImage;
    return LoadDib(name);
}
