#pragma once

#include "PixelImage.h"

#include <vector>

// The program's icon at 16, 32 and 48 pixels: a small lattice of letter tiles.
std::vector<PixelImage> MakeVestrelIcon();
