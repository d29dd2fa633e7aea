#pragma once

#include "PixelImage.h"

#include <vector>

// The program's icon: a small lattice of letter tiles, painted at any size of at least 7 pixels.
PixelImage PaintVestrelIcon(int size);
// The icon resource: the icon at 16, 32 and 48 pixels.
std::vector<PixelImage> MakeVestrelIcon();
