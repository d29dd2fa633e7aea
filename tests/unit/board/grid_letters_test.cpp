#include "board/GridFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr const char* kWords[6] = {"housing", "ability", "dynamos",
                                   "pickled", "fjordic", "quizbox"};

std::string FullGrid() {
    std::string grid;
    for (const char* word : kWords)
        grid += std::string(word) + "\r\n";
    return grid;
}

// Every prefix of a full grid file, byte by byte: exactly the slots whose letter lies inside the
// prefix change, so no offset reads past what was delivered and none lies at a line end.
TEST(GridLetters, OnlyDeliveredOffsetsAreApplied) {
    const std::string grid = FullGrid();
    ASSERT_EQ(grid.size(), 54u);
    for (std::size_t count = 0; count <= grid.size(); ++count) {
        SCOPED_TRACE("bytes delivered: " + std::to_string(count));
        std::array<BoardSlot, kTileCount> slots;
        for (BoardSlot& slot : slots)
            slot.m_strBitmap = "StartN.bmp";
        ApplyGridLetters(slots, std::span<const char>(grid.data(), count));
        for (int w = 0; w < 6; ++w) {
            for (int i = 0; i < 7; ++i) {
                const std::size_t byteOfLetter = 9 * std::size_t(w) + std::size_t(i);
                const std::string expected =
                    byteOfLetter < count
                        ? std::string(1, char(kWords[w][i] - 'a' + 'A')) + "_buk.bmp"
                        : "StartN.bmp";
                EXPECT_EQ(slots[std::size_t(7 * w + i)].m_strBitmap.view(), expected)
                    << "word " << w << " letter " << i;
            }
        }
    }
}

} // namespace
