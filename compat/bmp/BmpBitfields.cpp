/*
 * Extracts colour channels by mask and scales each to 8 bits, giving opaque ARGB.
 */
#include "BmpBitfields.h"

#include <bit>

BmpBitfields::Channel::Channel(std::uint32_t channelMask)
    : mask(channelMask), shift(channelMask == 0 ? 0 : std::countr_zero(channelMask)),
      largest((std::uint64_t{1} << std::popcount(channelMask)) - 1) {}

std::uint32_t BmpBitfields::Channel::scaled(std::uint32_t pixel) const {
    // A zero mask means a channel that reads as 0, and would otherwise divide by zero.
    if (largest == 0)
        return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    // Adding half the divisor rounds to nearest: with mask 0x7C00 the value 16 of 31 gives 4095 /
    // 31 = 132.
    return static_cast<std::uint32_t>((value * 255 + largest / 2) / largest);
}

BmpBitfields::BmpBitfields(const BmpChannelMasks& masks)
    : m_red(masks[0]), m_green(masks[1]), m_blue(masks[2]) {}

bool BmpBitfields::isContiguous(std::uint32_t mask) {
    if (mask == 0)
        return true;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // A solid run of ones plus one shares no bit with it: 0x1F & 0x20 is 0, but 5 & 6 is 4.
    return (shifted & (shifted + 1)) == 0;
}

std::uint32_t BmpBitfields::toArgb(std::uint32_t pixel) const {
    return 0xFF000000u | (m_red.scaled(pixel) << 16) | (m_green.scaled(pixel) << 8) |
           m_blue.scaled(pixel);
}

bool BmpBitfields::isPlainRgb() const {
    return m_red.mask == 0xFF0000u && m_green.mask == 0x00FF00u && m_blue.mask == 0x0000FFu;
}
