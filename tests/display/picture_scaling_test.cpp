#include "BoardGeometry.h"
#include "DisplayTest.h"
#include "support/BmpWriter.h"

#include <functional>

namespace {

using ::PrintTo;

// Pictures whose pixels tell nearest-pixel scaling from smoothing: neighbouring source pixels
// differ, so any blend is a colour the picture does not have, and rows differ, so a flip shows.
struct Picture {
    const char* name;
    int width;
    int height;
    std::function<std::uint32_t(int x, int y)> pixel;
};

const Picture kPictures[] = {
    {"ThirtyByThirtyDoubled", 30, 30,
     [](int x, int y) { return (x + y) % 2 == 0 ? 0x2050F0u : 0xF0D020u; }},
    {"HundredTwentyBySixtySqueezed", 120, 60,
     [](int x, int y) {
         return (x % 2 == 0 ? 0xC00000u : 0x00C000u) | static_cast<std::uint32_t>(4 * y);
     }},
    {"OneByOneFillsTheTile", 1, 1, [](int, int) { return 0x8040C0u; }},
};

class PictureScaling : public DisplayTest, public testing::WithParamInterface<Picture> {};

TEST_P(PictureScaling, StartPictureIsStretchedToTheTileByNearestPixel) {
    const Picture& picture = GetParam();
    WriteBytesToFile(Work() / "StartN.bmp",
                     MakeBmpFrom(picture.width, picture.height, picture.pixel));
    ASSERT_NO_FATAL_FAILURE(StartVestrel(
        std::vector<TileLook>(kTileCount, NearestScaledLook(picture.width, picture.height,
                                                            picture.pixel, picture.name))));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureScaling, testing::ValuesIn(kPictures), ParamName{});

} // namespace
