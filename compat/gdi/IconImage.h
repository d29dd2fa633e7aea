#pragma once

#include "PixelImage.h"

#include <vector>

// An icon: the same picture at several sizes, with alpha.
class IconImage {
public:
    explicit IconImage(std::vector<PixelImage> images) : m_images(std::move(images)) {}
    // The image of exactly that size, else the nearest larger, else the largest. The image lives
    // in the icon, so a temporary icon cannot be asked: its answer would die with it.
    const PixelImage* ImageForSize(int size) const&;
    const PixelImage* ImageForSize(int size) const&& = delete;
    const std::vector<PixelImage>& Images() const { return m_images; }

private:
    std::vector<PixelImage> m_images;
};
