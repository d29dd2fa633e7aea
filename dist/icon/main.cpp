// make-icon-png SIZE FILE: writes the program's icon, painted at SIZE pixels, as a PNG file for
// the desktop's icon theme. It runs at build time, so the icons are never stored as binaries.
#include "res/VestrelIcon.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: make-icon-png SIZE FILE\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 7) {
        std::fprintf(stderr, "make-icon-png: the icon needs at least 7 pixels, not '%s'\n",
                     argv[1]);
        return 2;
    }
    const PixelImage icon = PaintVestrelIcon(size);
    // PixelImage has Qt's ARGB32 layout, so the image can be encoded straight from its pixels.
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                       QImage::Format_ARGB32);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "make-icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
