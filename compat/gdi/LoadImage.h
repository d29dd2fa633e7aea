#pragma once

#include "WinTypes.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Loads a Windows bitmap file at its own size (cx and cy 0) as a DibImage, or gives NULL; on a
// scaled screen the picture made for the scale where there is one (ScaledPictures.h). Only
// IMAGE_BITMAP with LR_LOADFROMFILE is supported; anything else is a failed load.
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
