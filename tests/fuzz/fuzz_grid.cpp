// Feeds any bytes to the grid reader as one read of the grid file would deliver them. Every slot
// must end either untouched or named after the lowercase letter at its own offset.
#include "board/BoardLayout.h"
#include "board/GridFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<BoardSlot, kTileCount> slots;
    for (BoardSlot& slot : slots)
        slot.m_strBitmap = "StartN.bmp";
    const std::size_t delivered = std::min<std::size_t>(size, kGridReadSize);
    ApplyGridLetters(slots, std::span<const char>(reinterpret_cast<const char*>(data), delivered));

    for (int k = 0; k < kTileCount; ++k) {
        const auto offset = static_cast<std::size_t>(TileGridOffset(k));
        const bool letter = offset < delivered && data[offset] >= 'a' && data[offset] <= 'z';
        const std::string expected =
            letter ? std::string(1, static_cast<char>(data[offset] - 'a' + 'A')) + "_buk.bmp"
                   : "StartN.bmp";
        if (slots[static_cast<std::size_t>(k)].m_strBitmap.view() != expected)
            std::abort();
    }
    return 0;
}
