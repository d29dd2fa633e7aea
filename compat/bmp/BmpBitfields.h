#pragma once

#include <array>
#include <cstdint>

// Red, green and blue masks of a packed 16, 24 or 32-bit pixel.
using BmpChannelMasks = std::array<std::uint32_t, 3>;

// Turns packed pixels into 0xFFRRGGBB. Each channel is scaled from its own width to 8 bits, so
// that the largest 5-bit value gives 255 as the largest 8-bit one does. Alpha bits are ignored:
// the board shows opaque pictures.
class BmpBitfields {
public:
    explicit BmpBitfields(const BmpChannelMasks& masks);

    // Masks with a gap between their bits cannot be scaled as one number.
    static bool isContiguous(std::uint32_t mask);

    std::uint32_t toArgb(std::uint32_t pixel) const;

    // Red, green and blue in the low three bytes, as 24-bit and most 32-bit pictures have them:
    // such a pixel needs no scaling at all.
    bool isPlainRgb() const;

private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint64_t largest = 0;

        explicit Channel(std::uint32_t channelMask);
        std::uint32_t scaled(std::uint32_t pixel) const;
    };

    Channel m_red;
    Channel m_green;
    Channel m_blue;
};
