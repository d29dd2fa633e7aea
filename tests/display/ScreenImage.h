#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A rectangle of the screen as 0xRRGGBB pixels, addressed in screen coordinates.
class ScreenImage {
public:
    ScreenImage(int left, int top, int width, int height, std::vector<std::uint32_t> pixels);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const;
    std::uint32_t At(int x, int y) const; // screen coordinates, inside the rectangle
    // How many colours the rectangle shows: one for a plain face, more where something is drawn.
    int DistinctColours() const;
    // Writes the image as a binary PPM file, to look at after a failure.
    void SavePpm(const std::filesystem::path& path) const;
    // A binary PPM file as SavePpm writes it, its top left corner at the given place of the
    // screen.
    static ScreenImage LoadPpm(const std::filesystem::path& path, int left = 0, int top = 0);

private:
    int m_left;
    int m_top;
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};
