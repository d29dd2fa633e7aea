#pragma once

#include "CRect.h"
#include "SharedPixels.h"
#include "WinTypes.h"

#include <cstdint>
#include <optional>

inline constexpr DWORD SRCCOPY = 0x00CC0020;

struct DeviceContext {
    SharedPixels* surface = nullptr; // what drawing writes to: a window's client or a bitmap
    HGDIOBJ selected = nullptr;
    // The surface's pixels per drawing unit: a window on a scaled screen is painted at the
    // screen's pixels while the program draws in those of a 96-DPI screen.
    double scale = 1;
    // The background colour a paint erases to before anything is drawn. The erase waits for the
    // first drawing; one that covers the whole surface leaves nothing to erase.
    std::optional<std::uint32_t> eraseTo;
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
    // source pixel (the default stretch mode: no smoothing). On a scaled surface the picture
    // is drawn at the surface's pixels, so one made for the scale keeps its detail; one with no
    // more pixels than the 96-DPI rectangle is enlarged as the system enlarges a program's
    // 96-DPI drawing: pixel for pixel at a whole-number scale, smoothly at a fractional one.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    void FillSolidRect(const CRect& rect, COLORREF colour);

protected:
    // The surface's own pixels to draw on, erased first where a paint asked for that.
    PixelImage& DrawingSurface();
    // An edge in drawing units, on the surface: each edge from its own unscaled place, so that
    // neighbouring rectangles meet at every scale.
    int SurfaceEdge(int v) const;

    DeviceContext m_context;
};
