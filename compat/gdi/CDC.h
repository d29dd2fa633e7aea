#pragma once

#include "CRect.h"
#include "PixelImage.h"
#include "WinTypes.h"

inline constexpr DWORD SRCCOPY = 0x00CC0020;

struct DeviceContext {
    PixelImage* surface = nullptr; // what drawing writes to: a window's client or a bitmap
    HGDIOBJ selected = nullptr;
};
using HDC = DeviceContext*;

// A device context that draws into a window's surface, or, made compatible, into the bitmap
// selected into it.
class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    // Makes the bitmap the drawing surface of a memory context; a null handle selects nothing.
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    // Copies a source rectangle onto a destination rectangle, scaled by taking the nearest
    // source pixel (the default stretch mode: no smoothing).
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    void FillSolidRect(const CRect& rect, COLORREF colour);

protected:
    DeviceContext m_context;
};
