#pragma once

#include "ScreenImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a tile should show, pixel by pixel over its 60 x 60 square: a test for each pixel.
struct TileLook {
    std::string name;
    std::function<bool(int dx, int dy, std::uint32_t rgb)> accepts;
    // The few colours the look is made of, where it is: a shadow over the tile darkens them.
    std::vector<std::uint32_t> colours{};
};

TileLook SolidLook(std::uint32_t rgb, const std::string& name);
// A picture whose pixel (x, y) is source(x, y), stretched to 60 x 60 by nearest pixel: each
// tile pixel must be one of the source pixels its area covers, so a blend (smoothing), a flip or
// a shift shows as a mismatch.
TileLook NearestScaledLook(int width, int height,
                           const std::function<std::uint32_t(int x, int y)>& source,
                           const std::string& name);

// How a square's pixels are judged: exactly, or also as the look darkened by a compositor's
// shadow that a neighbouring window casts over it.
enum class Shadows { Refused, Allowed };

// Whether a pixel shows the colour, or where shadows are allowed, the colour darkened by one.
bool ShowsColour(std::uint32_t seen, std::uint32_t colour, Shadows shadows);

// Compares the visible squares of a captured board with the looks of their top tiles (one look
// per tile, 42 in all); empty when all match, else what differs, for the failure message.
std::string BoardMismatch(const ScreenImage& board, const std::vector<TileLook>& looks,
                          Shadows shadows = Shadows::Refused);

// Compares each tile's own picture (42, in tile order, none where it could not be read) with its
// look; empty when all match, else what differs.
std::string TilePicturesMismatch(const std::vector<std::optional<ScreenImage>>& pictures,
                                 const std::vector<TileLook>& looks);
