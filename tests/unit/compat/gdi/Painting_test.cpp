#include "CDC.h"
#include "DibImage.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A context drawing onto a surface of a screen scaled by that much, as a window's paint does.
class ScaledDC : public CDC {
public:
    explicit ScaledDC(double scale) {
        CreateCompatibleDC(nullptr);
        m_context.scale = scale;
    }
};

// Stretches a whole picture over a 60 x 60 tile, as a tile paints, on a screen of that scale.
PixelImage StretchOntoTile(const PixelImage& source, double scale = 1) {
    const int side = static_cast<int>(std::lround(60 * scale));
    PixelImage tile(side, side, 0xFF123456u);
    DibImage dib(source, 24);
    ScaledDC target(scale);
    CDC memory;
    DibImage surface(tile, 32);
    target.SelectObject(&surface);
    memory.CreateCompatibleDC(&target);
    memory.SelectObject(&dib);
    EXPECT_TRUE(
        target.StretchBlt(0, 0, 60, 60, &memory, 0, 0, source.width, source.height, SRCCOPY));
    return surface.image();
}

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Every pixel of the tile against the colour it must have; the first few that differ are named.
testing::AssertionResult Shows(const PixelImage& tile, const PixelRule& expected) {
    int wrong = 0;
    testing::AssertionResult result = testing::AssertionFailure();
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x)
            if (tile.at(x, y) != (0xFF000000u | expected(x, y)) && ++wrong <= 3)
                result << "\n  pixel (" << x << ", " << y << ") is " << std::hex << tile.at(x, y)
                       << std::dec;
    return wrong == 0 ? testing::AssertionSuccess() : (result << "\n  " << wrong << " wrong");
}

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
    EXPECT_TRUE(Shows(StretchOntoTile(Picture(c.width, c.height, c.source)), c.expectedOnTile));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Stretch,
    ::testing::Values(StretchCase{
                          "CheckerboardOf30IsDoubled", 30, 30,
                          [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; },
                          [](int x, int y) { return (x / 2 + y / 2) % 2 ? 0xFFFFFFu : 0u; }},
                      StretchCase{"StripesOf120x60AreSqueezedToHalfWidth", 120, 60,
                                  [](int x, int) { return (x / 2) % 2 ? 0xFFFFFFu : 0u; },
                                  [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }},
                      StretchCase{"OnePixelFillsTheTile", 1, 1, [](int, int) { return 0x3366CCu; },
                                  [](int, int) { return 0x3366CCu; }},
                      StretchCase{"TopAndBottomStayInPlace", 2, 2,
                                  [](int, int y) { return y == 0 ? 0xFF0000u : 0x0000FFu; },
                                  [](int, int y) { return y < 30 ? 0xFF0000u : 0x0000FFu; }}),
    [](const auto& param) { return std::string(param.param.name); });

struct ScaledStretchCase {
    const char* name;
    double scale;
    int width, height;
    PixelRule source;
    PixelRule expectedOnScreen; // in the screen's pixels
};

class StretchOnAScaledScreen : public ::testing::TestWithParam<ScaledStretchCase> {};

PixelRule Checkerboard(int cell) {
    return [cell](int x, int y) { return (x / cell + y / cell) % 2 ? 0xFFFFFFu : 0u; };
}

// A picture made for the scale keeps every pixel; one of 96-DPI size is enlarged pixel for
// pixel at a whole-number scale.
TEST_P(StretchOnAScaledScreen, DrawsAtTheScreensPixels) {
    const ScaledStretchCase& c = GetParam();
    EXPECT_TRUE(
        Shows(StretchOntoTile(Picture(c.width, c.height, c.source), c.scale), c.expectedOnScreen));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, StretchOnAScaledScreen,
    ::testing::Values(ScaledStretchCase{"MadeForTwiceKeepsEveryPixel", 2, 120, 120, Checkerboard(1),
                                        Checkerboard(1)},
                      ScaledStretchCase{"MadeForOneAndAHalfKeepsEveryPixel", 1.5, 90, 90,
                                        Checkerboard(1), Checkerboard(1)},
                      ScaledStretchCase{"MadeForThreeShrinksAtTwiceByNearestPixels", 2, 180, 180,
                                        Checkerboard(3), Checkerboard(2)},
                      ScaledStretchCase{"OfTheTilesSizeIsDoubledPixelForPixel", 2, 60, 60,
                                        Checkerboard(1), Checkerboard(2)},
                      ScaledStretchCase{"OfHalfTheTilesSizeIsEnlargedFourfold", 2, 30, 30,
                                        Checkerboard(1), Checkerboard(4)},
                      ScaledStretchCase{"SolidStaysSolidWhenEnlargedSmoothly", 1.5, 4, 4,
                                        [](int, int) { return 0x3366CCu; },
                                        [](int, int) { return 0x3366CCu; }}),
    [](const auto& param) { return std::string(param.param.name); });

// At a fractional scale the 96-DPI drawing is enlarged smoothly, as the system enlarges a
// program's drawing: uneven whole pixels would show. Only where colours meet is there a blend.
TEST(StretchOnAFractionalScreen, BlendsOnlyWhereTheColoursOfA96DpiPictureMeet) {
    for (const int height : {60, 2}) {
        SCOPED_TRACE(height);
        const PixelImage tile = StretchOntoTile(
            Picture(60, height,
                    [height](int, int y) { return y < height / 2 ? 0xFF0000u : 0x0000FFu; }),
            1.5);
        ASSERT_EQ(tile.height, 90);
        for (int y = 0; y < 90; ++y) {
            const std::uint32_t seen = tile.at(45, y);
            if (y < 44)
                EXPECT_EQ(seen, 0xFFFF0000u) << "row " << y;
            else if (y > 45)
                EXPECT_EQ(seen, 0xFF0000FFu) << "row " << y;
            else
                EXPECT_TRUE(seen != 0xFFFF0000u && seen != 0xFF0000FFu && (seen & 0x00FF00u) == 0)
                    << "row " << y << " is " << std::hex << seen;
            EXPECT_EQ(tile.at(0, y), seen) << "every column alike, the edges too";
        }
    }
}

TEST(StretchOnAFractionalScreen, FillsEdgesFromTheirUnscaledPlacesSoNeighboursMeet) {
    PixelImage tile(90, 90, 0xFF000000u);
    DibImage surface(tile, 32);
    ScaledDC target(1.5);
    target.SelectObject(&surface);
    target.FillSolidRect(CRect(0, 0, 60, 31), 0xFF0000u);
    target.FillSolidRect(CRect(0, 31, 60, 60), 0x0000FFu);
    EXPECT_EQ(surface.image().at(10, 46), 0xFFFF0000u); // 31 * 1.5 = 46.5, which rounds to 47
    EXPECT_EQ(surface.image().at(10, 47), 0xFF0000FFu);
    EXPECT_EQ(surface.image().at(89, 89), 0xFF0000FFu);
}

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

// A tile showing a whole picture made for its size shares the picture's pixels; drawing on either
// afterwards must leave the other as it was, or one tile's drawing would show on every tile and
// in every later load of that picture.
TEST(Painting, AWholePictureSharedWithTheSurfaceIsNeverChangedThroughIt) {
    DibImage picture(
        Picture(4, 4, [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y); }), 24);
    DibImage surface(PixelImage(4, 4, kWhite), 32);
    CDC target, memory;
    target.CreateCompatibleDC(nullptr);
    target.SelectObject(&surface);
    memory.CreateCompatibleDC(&target);
    memory.SelectObject(&picture);
    ASSERT_TRUE(target.StretchBlt(0, 0, 4, 4, &memory, 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(surface.pixels().SameAs(picture.pixels())) << "the picture was copied";

    target.FillSolidRect(CRect(0, 0, 1, 1), 0xFF0000u);
    EXPECT_EQ(surface.image().at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(picture.image().at(0, 0), 0xFF000000u)
        << "drawing on the surface changed the picture";

    ASSERT_TRUE(target.StretchBlt(0, 0, 4, 4, &memory, 0, 0, 4, 4, SRCCOPY));
    CDC onPicture;
    onPicture.CreateCompatibleDC(nullptr);
    onPicture.SelectObject(&picture);
    onPicture.FillSolidRect(CRect(3, 3, 4, 4), 0x00FF00u);
    EXPECT_EQ(picture.image().at(3, 3), 0xFF00FF00u);
    EXPECT_EQ(surface.image().at(3, 3), 0xFF000000u | (3 * 16 + 3))
        << "drawing on the picture changed the surface";
}

TEST(DialogUnits, ConvertWithTheClassicDialogFontAndPlatformRounding) {
    struct Case {
        int du;
        int x, y;
    };
    for (const Case& c : {Case{350, 525, 569}, Case{320, 480, 520}, Case{90, 135, 146},
                          Case{235, 353, 382}, Case{55, 83, 89}, Case{1, 2, 2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.du);
        EXPECT_EQ(DialogUnitsToPixelsX(c.du), c.x);
        EXPECT_EQ(DialogUnitsToPixelsY(c.du), c.y);
    }
    EXPECT_EQ(MulDiv(-3, 1, 2), -2) << "halves round away from zero";
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

} // namespace
