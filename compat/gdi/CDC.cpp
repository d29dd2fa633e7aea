#include "CDC.h"

#include "DibImage.h"
#include "IconImage.h"

#include <algorithm>

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC*) {
    DeleteDC();
    m_context = DeviceContext{};
    m_hDC = &m_context;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr)
        return FALSE;
    m_context = DeviceContext{};
    m_hDC = nullptr;
    return TRUE;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
    if (m_hDC == nullptr || hObject == nullptr)
        return nullptr;
    auto* dib = dynamic_cast<DibImage*>(hObject);
    if (dib == nullptr)
        return nullptr;
    HGDIOBJ previous = m_context.selected;
    m_context.selected = hObject;
    m_context.surface = &dib->image();
    return previous;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    if (m_hDC == nullptr || m_context.surface == nullptr || pSrcDC == nullptr ||
        pSrcDC->m_hDC == nullptr || pSrcDC->m_context.surface == nullptr || dwRop != SRCCOPY)
        return FALSE;
    if (nWidth <= 0 || nHeight <= 0 || nSrcWidth <= 0 || nSrcHeight <= 0)
        return FALSE;
    PixelImage& dst = *m_context.surface;
    const PixelImage& src = *pSrcDC->m_context.surface;
    const int x0 = std::max(x, 0), x1 = std::min(x + nWidth, dst.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + nHeight, dst.height);
    for (int dy = y0; dy < y1; ++dy) {
        // The source pixel whose area holds the centre of the destination pixel.
        const long long sy =
            ySrc + (2LL * (dy - y) + 1) * nSrcHeight / (2LL * nHeight);
        if (sy < 0 || sy >= src.height)
            continue;
        for (int dx = x0; dx < x1; ++dx) {
            const long long sx = xSrc + (2LL * (dx - x) + 1) * nSrcWidth / (2LL * nWidth);
            if (sx < 0 || sx >= src.width)
                continue;
            dst.at(dx, dy) = src.at(static_cast<int>(sx), static_cast<int>(sy)) | 0xFF000000u;
        }
    }
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (m_hDC == nullptr || m_context.surface == nullptr || hIcon == nullptr)
        return FALSE;
    const PixelImage* icon = hIcon->ImageForSize(32);
    if (icon == nullptr)
        return FALSE;
    PixelImage& dst = *m_context.surface;
    for (int iy = 0; iy < icon->height; ++iy)
        for (int ix = 0; ix < icon->width; ++ix) {
            const int dx = x + ix, dy = y + iy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height)
                continue;
            const std::uint32_t s = icon->at(ix, iy);
            const std::uint32_t a = s >> 24;
            const std::uint32_t d = dst.at(dx, dy);
            std::uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                out |= ((sc * a + dc * (255 - a)) / 255) << shift;
            }
            dst.at(dx, dy) = out;
        }
    return TRUE;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
    if (m_hDC == nullptr || m_context.surface == nullptr)
        return;
    PixelImage& dst = *m_context.surface;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, dst.height); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, dst.width); ++x)
            dst.at(x, y) = colour | 0xFF000000u;
}
