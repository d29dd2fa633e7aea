#include "CDC.h"

#include "DibImage.h"
#include "IconImage.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kIconSize = 32; // SM_CXICON

struct SourceRect {
    int x, y, width, height;
};
// Edges in the surface's pixels, right and bottom exclusive.
struct SurfaceRect {
    int left, top, right, bottom;
};

// Each destination pixel takes the source pixel whose area holds the destination pixel's
// centre. The source column of each destination column is found once, not once a pixel: a
// press paints 42 tiles, four times the pixels on a screen scaled by 2.
void CopyNearest(PixelImage& dst, const SurfaceRect& to, const PixelImage& src,
                 const SourceRect& from) {
    const long long width = to.right - to.left, height = to.bottom - to.top;
    if (width <= 0 || height <= 0)
        return;
    const int x0 = std::max(to.left, 0), x1 = std::min(to.right, dst.width);
    const int y0 = std::max(to.top, 0), y1 = std::min(to.bottom, dst.height);
    // The source columns grow with the destination's, so those inside the source are one run.
    std::vector<int> columns;
    int first = x0;
    for (int dx = x0; dx < x1; ++dx) {
        const long long sx = from.x + (2LL * (dx - to.left) + 1) * from.width / (2 * width);
        if (sx < 0)
            first = dx + 1;
        else if (sx < src.width)
            columns.push_back(static_cast<int>(sx));
    }
    // A picture made for the surface's size is copied row by row, which the compiler can do
    // many pixels at a time.
    const bool oneToOne = !columns.empty() &&
                          columns.back() - columns.front() + 1 == static_cast<int>(columns.size());
    for (int dy = y0; dy < y1; ++dy) {
        const long long sy = from.y + (2LL * (dy - to.top) + 1) * from.height / (2 * height);
        if (sy < 0 || sy >= src.height)
            continue;
        const std::uint32_t* source = &src.pixels[static_cast<std::size_t>(sy) * src.width];
        std::uint32_t* row = &dst.pixels[static_cast<std::size_t>(dy) * dst.width + first];
        if (oneToOne)
            for (std::size_t i = 0; i < columns.size(); ++i)
                row[i] = source[columns.front() + static_cast<int>(i)] | 0xFF000000u;
        else
            for (std::size_t i = 0; i < columns.size(); ++i)
                row[i] = source[columns[i]] | 0xFF000000u;
    }
}

// Where a destination pixel's centre falls between two neighbouring picture pixels, and how
// far towards the second, in 256ths; at the picture's edges both are the edge pixel.
struct Between {
    int first, second, towardsSecond;
};

std::vector<Between> BlendSteps(int destination, int picture) {
    std::vector<Between> steps(static_cast<std::size_t>(std::max(destination, 0)));
    for (int d = 0; d < destination; ++d) {
        const double at = std::clamp((d + 0.5) * picture / destination - 0.5, 0.0, picture - 1.0);
        const int first = static_cast<int>(at);
        steps[static_cast<std::size_t>(d)] = {first, std::min(first + 1, picture - 1),
                                              static_cast<int>(std::lround((at - first) * 256))};
    }
    return steps;
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int towardsB) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF),
                  cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>((ca * (256 - towardsB) + cb * towardsB + 128) >> 8)
               << shift;
    }
    return out;
}

// Each destination pixel blends the four picture pixels around its centre.
void EnlargeSmoothly(PixelImage& dst, const SurfaceRect& to, const PixelImage& picture) {
    const std::vector<Between> columns = BlendSteps(to.right - to.left, picture.width);
    const std::vector<Between> rows = BlendSteps(to.bottom - to.top, picture.height);
    const int x0 = std::max(to.left, 0), x1 = std::min(to.right, dst.width);
    const int y0 = std::max(to.top, 0), y1 = std::min(to.bottom, dst.height);
    for (int dy = y0; dy < y1; ++dy) {
        const Between& row = rows[static_cast<std::size_t>(dy - to.top)];
        for (int dx = x0; dx < x1; ++dx) {
            const Between& column = columns[static_cast<std::size_t>(dx - to.left)];
            const std::uint32_t upper =
                Blend(picture.at(column.first, row.first), picture.at(column.second, row.first),
                      column.towardsSecond);
            const std::uint32_t lower =
                Blend(picture.at(column.first, row.second), picture.at(column.second, row.second),
                      column.towardsSecond);
            dst.at(dx, dy) = Blend(upper, lower, row.towardsSecond);
        }
    }
}

} // namespace

CDC::~CDC() {
    DeleteDC();
}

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
    m_context.surface = &dib->pixels();
    return previous;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    if (m_hDC == nullptr || m_context.surface == nullptr || pSrcDC == nullptr ||
        pSrcDC->m_hDC == nullptr || pSrcDC->m_context.surface == nullptr || dwRop != SRCCOPY)
        return FALSE;
    if (nWidth <= 0 || nHeight <= 0 || nSrcWidth <= 0 || nSrcHeight <= 0)
        return FALSE;
    const SharedPixels& source = *pSrcDC->m_context.surface;
    const PixelImage& src = *source;
    const SourceRect from{xSrc, ySrc, nSrcWidth, nSrcHeight};
    const SurfaceRect to{SurfaceEdge(x), SurfaceEdge(y), SurfaceEdge(x + nWidth),
                         SurfaceEdge(y + nHeight)};
    const double scale = m_context.scale;
    if (scale == std::floor(scale) || nSrcWidth > nWidth || nSrcHeight > nHeight) {
        // A whole picture of the surface's size over all of it is that picture, pixel for pixel
        // (every picture the layer holds is opaque): the surface shows its pixels, uncopied. So
        // the tiles of a press share the few pictures they show.
        const PixelImage& dst = **m_context.surface;
        if (from.x == 0 && from.y == 0 && from.width == src.width && from.height == src.height &&
            to.left == 0 && to.top == 0 && to.right == dst.width && to.bottom == dst.height &&
            src.width == dst.width && src.height == dst.height) {
            m_context.surface->Share(source);
            m_context.eraseTo.reset();
            return TRUE;
        }
        CopyNearest(DrawingSurface(), to, src, from);
        return TRUE;
    }
    PixelImage drawing(nWidth, nHeight);
    CopyNearest(drawing, SurfaceRect{0, 0, nWidth, nHeight}, src, from);
    EnlargeSmoothly(DrawingSurface(), to, drawing);
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (m_hDC == nullptr || m_context.surface == nullptr || hIcon == nullptr)
        return FALSE;
    const int left = SurfaceEdge(x), top = SurfaceEdge(y);
    const int size = SurfaceEdge(x + kIconSize) - left;
    const PixelImage* icon = hIcon->ImageForSize(size);
    if (icon == nullptr || icon->empty() || size <= 0)
        return FALSE;
    PixelImage& dst = DrawingSurface();
    for (int iy = 0; iy < size; ++iy)
        for (int ix = 0; ix < size; ++ix) {
            const int dx = left + ix, dy = top + iy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height)
                continue;
            const std::uint32_t s = icon->at(ix * icon->width / size, iy * icon->height / size);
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
    PixelImage& dst = DrawingSurface();
    const int bottom = std::min(SurfaceEdge(rect.bottom), dst.height);
    const int right = std::min(SurfaceEdge(rect.right), dst.width);
    for (int y = std::max(SurfaceEdge(rect.top), 0); y < bottom; ++y)
        for (int x = std::max(SurfaceEdge(rect.left), 0); x < right; ++x)
            dst.at(x, y) = colour | 0xFF000000u;
}

PixelImage& CDC::DrawingSurface() {
    if (const std::optional<std::uint32_t> colour =
            std::exchange(m_context.eraseTo, std::nullopt)) {
        // Erased all over: pixels of its own, not a copy of the shared ones it covers.
        const PixelImage& shown = **m_context.surface;
        *m_context.surface = SharedPixels(PixelImage(shown.width, shown.height, *colour));
    }
    return m_context.surface->Writable();
}

int CDC::SurfaceEdge(int v) const {
    return static_cast<int>(std::lround(v * m_context.scale));
}
