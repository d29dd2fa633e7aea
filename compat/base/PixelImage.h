#pragma once

#include <cstdint>
#include <vector>

// A plain top-down image of 0xAARRGGBB pixels: the decoded form of every bitmap and the painting
// surface of every window. It matches Qt's RGB32/ARGB32 layout, so the window layer can show it
// without copying.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool operator==(const PixelImage&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void fill(std::uint32_t colour) { pixels.assign(pixels.size(), colour); }
    void resize(int w, int h, std::uint32_t fill);
};
