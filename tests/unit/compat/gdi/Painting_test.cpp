#include "CDC.h"
#include "DibImage.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using PixelRule = std::function<std::uint32_t(int x, int y)>;

PixelImage Picture(int w, int h, const PixelRule& rule) {
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = 0xFF000000u | rule(x, y);
    return image;
}

// Stretches a whole picture over a 60 x 60 tile, as a tile paints.
PixelImage StretchOntoTile(const PixelImage& source) {
    PixelImage tile(60, 60, 0xFF123456u);
    DibImage dib(source, 24);
    CDC target, memory;
    target.CreateCompatibleDC(nullptr);
    DibImage surface(tile, 32);
    target.SelectObject(&surface);
    memory.CreateCompatibleDC(&target);
    memory.SelectObject(&dib);
    EXPECT_TRUE(target.StretchBlt(0, 0, 60, 60, &memory, 0, 0, source.width, source.height, SRCCOPY));
    return surface.image();
}

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct StretchCase {
    const char* name;
    int width, height;
    PixelRule source;
    PixelRule expectedOnTile;
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

// Nearest-pixel scaling: no pixel of the tile may hold a colour that is not in the picture.
TEST_P(Stretch, TakesTheNearestPixelWithoutSmoothing) {
    const StretchCase& c = GetParam();
    const PixelImage tile = StretchOntoTile(Picture(c.width, c.height, c.source));
    int wrong = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (tile.at(x, y) != (0xFF000000u | c.expectedOnTile(x, y)) && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << tile.at(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Stretch,
    ::testing::Values(
        StretchCase{"CheckerboardOf30IsDoubled", 30, 30,
                    [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; },
                    [](int x, int y) { return (x / 2 + y / 2) % 2 ? 0xFFFFFFu : 0u; }},
        StretchCase{"StripesOf120x60AreSqueezedToHalfWidth", 120, 60,
                    [](int x, int) { return (x / 2) % 2 ? 0xFFFFFFu : 0u; },
                    [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }},
        StretchCase{"OnePixelFillsTheTile", 1, 1, [](int, int) { return 0x3366CCu; },
                    [](int, int) { return 0x3366CCu; }},
        StretchCase{"TopAndBottomStayInPlace", 2, 2, [](int, int y) { return y == 0 ? 0xFF0000u : 0x0000FFu; },
                    [](int, int y) { return y < 30 ? 0xFF0000u : 0x0000FFu; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Painting, StretchWithoutASelectedPictureDrawsNothing) {
    CDC target, memory;
    target.CreateCompatibleDC(nullptr);
    DibImage surface(PixelImage(4, 4, kWhite), 32);
    target.SelectObject(&surface);
    memory.CreateCompatibleDC(&target);
    EXPECT_FALSE(target.StretchBlt(0, 0, 4, 4, &memory, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(surface.image().at(1, 1), kWhite);
    EXPECT_EQ(memory.SelectObject(nullptr), nullptr);
}

TEST(DialogUnits, ConvertWithTheClassicDialogFontAndPlatformRounding) {
    struct Case {
        int du;
        int x, y;
    };
    for (const Case& c : {Case{350, 525, 569}, Case{320, 480, 520}, Case{90, 135, 146}, Case{235, 353, 382},
                          Case{55, 83, 89}, Case{1, 2, 2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.du);
        EXPECT_EQ(DialogUnitsToPixelsX(c.du), c.x);
        EXPECT_EQ(DialogUnitsToPixelsY(c.du), c.y);
    }
    EXPECT_EQ(MulDiv(-3, 1, 2), -2) << "halves round away from zero";
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

} // namespace
