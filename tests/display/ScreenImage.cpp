/*
 * Keeps a captured rectangle as one row-major vector of pixels and moves it to and from binary
 * PPM. Pixels are looked up in screen coordinates, so the stored left and top corner is subtracted
 * on each lookup. A PPM file carries the size but not that corner, so whoever loads one has to
 * supply it again.
 */
#include "ScreenImage.h"

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

ScreenImage::ScreenImage(int left, int top, int width, int height,
                         std::vector<std::uint32_t> pixels)
    : m_left(left), m_top(top), m_width(width), m_height(height), m_pixels(std::move(pixels)) {
    // Checks the member, since the parameter has already been moved from. At relies on this match:
    // its index stays inside the vector only if there are width * height pixels.
    if (m_pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel count does not match the size");
}

bool ScreenImage::Contains(int x, int y) const {
    return x >= m_left && y >= m_top && x < m_left + m_width && y < m_top + m_height;
}

std::uint32_t ScreenImage::At(int x, int y) const {
    if (!Contains(x, y))
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies outside the captured rectangle");
    // In a rectangle at (100, 40) that is 420 wide, pixel (103, 42) has index 2 * 420 + 3 = 843.
    return m_pixels[static_cast<std::size_t>(y - m_top) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x - m_left)];
}

void ScreenImage::SavePpm(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << m_width << " " << m_height << "\n255\n";
    for (std::uint32_t pixel : m_pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

ScreenImage ScreenImage::LoadPpm(const std::filesystem::path& path, int left, int top) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one byte is skipped, as a first pixel byte such as 0x20 would itself pass for white
    // space.
    in.get(); // the one white space before the pixels
    if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
        throw std::runtime_error("not a PPM picture: " + path.string());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (std::uint32_t& pixel : pixels) {
        // Unsigned, so that a byte above 0x7F is not sign-extended over the other channels.
        unsigned char rgb[3];
        if (!in.read(reinterpret_cast<char*>(rgb), 3))
            throw std::runtime_error("the PPM picture ends early: " + path.string());
        pixel = static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
                rgb[2];
    }
    return ScreenImage(left, top, width, height, std::move(pixels));
}

int ScreenImage::DistinctColours() const {
    return static_cast<int>(std::set<std::uint32_t>(m_pixels.begin(), m_pixels.end()).size());
}
