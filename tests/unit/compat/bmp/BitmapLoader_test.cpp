/*
 * Builds bitmap files in memory from recipes, decodes them and compares chosen pixels or a part of
 * the error text. Two tables feed two parameterised tests: one expects a picture with an empty
 * error, the other expects no picture and a stated reason. A separate test walks up to the pixel
 * limit and one column over it with a tiny compressed file. The last tests go through
 * LoadBitmapFile in a scratch folder, because a missing, irregular or oversized file is a matter
 * of the disk and not of the bytes. A new format case normally needs just one more table row.
 */
#include "BitmapLoader.h"

#include "support/BmpWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Compression = BmpWriterCompression;

// One pixel expected in the decoded picture. The row y counts from the top even when the file
// stores the bottom row first, and argb includes the alpha byte, which is 0xFF in each case here.
struct PixelCheck {
    int x;
    int y;
    std::uint32_t argb;
};

// A recipe for a file that must decode, with the pixels to compare. Pixels left out of the list
// are not checked, so a case should name those where its format could go wrong, such as the last
// column before row padding.
struct LoadableCase {
    const char* name;
    BmpRecipe recipe; // the decoded picture must have its width, height and depth
    std::vector<PixelCheck> pixels;
};

// Spreads the greys evenly by stepping each channel by 256 / entries. With 16 entries the step is
// 16, so index 15 is 0xF0F0F0 and not white; with 256 the step is 1, and index 255 is 0xFFFFFF.
// More than 256 entries would make the step zero and the whole ramp black.
std::vector<std::uint32_t> GreyRamp(std::size_t entries) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < entries; ++i)
        palette.push_back(i * 0x010101u * static_cast<std::uint32_t>(256 / entries));
    return palette;
}

// Rows written by hand, bottom row first in the file: blue (B, G, R) then red.
const Bytes kBlueThenRedRows = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00};

// Written as 0xRRGGBB: index 0 is blue, 1 green, 2 red and 3 yellow. Entry 0 is deliberately not
// black, so a pixel the RLE stream skips can be told from one that was left at zero.
const std::vector<std::uint32_t> kFourColours = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00};

// Fields a recipe does not name keep the writer's defaults, so each row shows just what sets its
// format apart. Narrow channels are expected to be scaled to 0..255 with rounding, not shifted: in
// the 5-5-5 case 0x0200 holds green 16 of 31, and 16 * 255 / 31 = 131.6 gives 0x84. In the 5-6-5
// case 0x0400 is green 32 of 63, giving 0x82, and a ten-bit green of 512 of 1023 gives 0x80.
std::vector<LoadableCase> LoadableCases() {
    // RLE streams start at the bottom row, so their first run is checked at the highest y. Pixels
    // a delta jumps over take palette entry 0. In the clipping case a run of five in a row two
    // wide fills two pixels and the rest is dropped, not carried into the next row. In the
    // last-row case the delta moves up five rows in a picture of two, which ends decoding without
    // an end marker and leaves the top row at entry 0.
    return {
        {"BottomUpRowsByHand",
         {.height = 2, .pixelData = kBlueThenRedRows},
         {{0, 0, 0xFFFF0000}, {0, 1, 0xFF0000FF}}},
        {"TopDownRowsByHand",
         {.height = 2, .topDown = true, .pixelData = kBlueThenRedRows},
         {{0, 0, 0xFF0000FF}, {0, 1, 0xFFFF0000}}},
        {"TwentyFourBitsWithRowPadding",
         {.width = 3,
          .height = 2,
          .pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}},
         {{0, 0, 0xFF112233}, {2, 0, 0xFF778899}, {0, 1, 0xFFAABBCC}, {2, 1, 0xFF010203}}},
        {"OneBitAcrossAByte",
         {.width = 9,
          .bitsPerPixel = 1,
          .palette = {0x102030, 0xA0B0C0},
          .pixels = {1, 0, 0, 0, 0, 0, 0, 1, 1}},
         {{0, 0, 0xFFA0B0C0}, {1, 0, 0xFF102030}, {7, 0, 0xFFA0B0C0}, {8, 0, 0xFFA0B0C0}}},
        {"FourBits",
         {.width = 3, .bitsPerPixel = 4, .palette = GreyRamp(16), .pixels = {15, 1, 10}},
         {{0, 0, 0xFFF0F0F0}, {1, 0, 0xFF101010}, {2, 0, 0xFFA0A0A0}}},
        {"EightBitsFullPalette",
         {.width = 2, .bitsPerPixel = 8, .palette = GreyRamp(256), .pixels = {0, 255}},
         {{0, 0, 0xFF000000}, {1, 0, 0xFFFFFFFF}}},
        {"EightBitsIndexBeyondPaletteIsBlack",
         {.width = 2,
          .bitsPerPixel = 8,
          .palette = {0x123456, 0x654321},
          .coloursUsed = 2,
          .pixels = {1, 200}},
         {{0, 0, 0xFF654321}, {1, 0, 0xFF000000}}},
        {"SixteenBitsFiveFiveFive",
         {.width = 4, .bitsPerPixel = 16, .pixels = {0x7C00, 0x0200, 0x001F, 0x0400}},
         {{0, 0, 0xFFFF0000}, {1, 0, 0xFF008400}, {2, 0, 0xFF0000FF}, {3, 0, 0xFF080000}}},
        {"SixteenBitsFiveSixFiveMasksAfterHeader",
         {.width = 3,
          .bitsPerPixel = 16,
          .compression = Compression::Bitfields,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = {0xF800, 0x0400, 0x001F}},
         {{0, 0, 0xFFFF0000}, {1, 0, 0xFF008200}, {2, 0, 0xFF0000FF}}},
        {"ThirtyTwoBitsIgnoresAlpha",
         {.bitsPerPixel = 32, .pixels = {0x80112233}},
         {{0, 0, 0xFF112233}}},
        {"ThirtyTwoBitsMasksInV4Header",
         {.bitsPerPixel = 32,
          .headerSize = 108,
          .compression = Compression::Bitfields,
          .masks = {0x0000FF, 0x00FF00, 0xFF0000},
          .pixels = {0x332211}},
         {{0, 0, 0xFF112233}}},
        {"ThirtyTwoBitsTenBitChannelsInV5Header",
         {.bitsPerPixel = 32,
          .headerSize = 124,
          .compression = Compression::Bitfields,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .pixels = {0x3FF80000}},
         {{0, 0, 0xFFFF8000}}},
        {"TwentyFourBitsInV5Header",
         {.headerSize = 124, .pixels = {0xABCDEF}},
         {{0, 0, 0xFFABCDEF}}},
        {"CoreHeaderEightBitsWithRgbTriples",
         {.width = 2,
          .bitsPerPixel = 8,
          .headerSize = 12,
          .palette = GreyRamp(256),
          .pixels = {200, 3}},
         {{0, 0, 0xFFC8C8C8}, {1, 0, 0xFF030303}}},
        {"CoreHeaderTwentyFourBits",
         {.height = 2, .headerSize = 12, .pixels = {0x010203, 0x040506}},
         {{0, 0, 0xFF010203}, {0, 1, 0xFF040506}}},
        // Bottom row: a run, then end of line. Middle row: an absolute run of three (padded),
        // a run of one, end of line. Top row: a delta of one, a run of two, end of bitmap.
        {"Rle8",
         {.width = 4,
          .height = 3,
          .bitsPerPixel = 8,
          .compression = Compression::Rle8,
          .palette = kFourColours,
          .coloursUsed = 4,
          .pixelData = Bytes{3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1}},
         {{0, 2, 0xFF00FF00},
          {2, 2, 0xFF00FF00},
          {3, 2, 0xFF0000FF},
          {0, 1, 0xFFFF0000},
          {1, 1, 0xFFFFFF00},
          {2, 1, 0xFF00FF00},
          {3, 1, 0xFFFF0000},
          {0, 0, 0xFF0000FF},
          {1, 0, 0xFFFFFF00},
          {2, 0, 0xFFFFFF00},
          {3, 0, 0xFF0000FF}}},
        {"Rle8RunPastLineEndIsClipped",
         {.width = 2,
          .height = 2,
          .bitsPerPixel = 8,
          .compression = Compression::Rle8,
          .palette = kFourColours,
          .coloursUsed = 4,
          .pixelData = Bytes{5, 1, 0, 0, 2, 2, 0, 1}},
         {{0, 1, 0xFF00FF00}, {1, 1, 0xFF00FF00}, {0, 0, 0xFFFF0000}, {1, 0, 0xFFFF0000}}},
        {"Rle8DeltaPastLastRowEndsBitmap",
         {.width = 2,
          .height = 2,
          .bitsPerPixel = 8,
          .compression = Compression::Rle8,
          .palette = kFourColours,
          .coloursUsed = 4,
          .pixelData = Bytes{2, 1, 0, 2, 0, 5}},
         {{0, 1, 0xFF00FF00}, {1, 1, 0xFF00FF00}, {0, 0, 0xFF0000FF}}},
        // A run of three alternating nibbles, then an absolute run of five in three bytes and a
        // padding byte.
        {"Rle4",
         {.width = 8,
          .bitsPerPixel = 4,
          .compression = Compression::Rle4,
          .palette = GreyRamp(16),
          .pixelData = Bytes{3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}},
         {{0, 0, 0xFF101010},
          {1, 0, 0xFF202020},
          {2, 0, 0xFF101010},
          {3, 0, 0xFF303030},
          {6, 0, 0xFF606060},
          {7, 0, 0xFF707070}}},
        {"OneByOneOneBit",
         {.bitsPerPixel = 1, .palette = {0x000000, 0xFFFFFF}, .pixels = {1}},
         {{0, 0, 0xFFFFFFFF}}},
    };
}

// GoogleTest finds this overload by the argument's type and prints the case name with a failure;
// otherwise it would dump the bytes of the struct.
void PrintTo(const LoadableCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadableBitmap : public ::testing::TestWithParam<LoadableCase> {};

// The depth compared is that of the file, which the result carries beside the picture, since the
// decoded pixels are 32-bit ARGB whatever the source was.
TEST_P(LoadableBitmap, DecodesAtItsOwnSizeAndColours) {
    const LoadableCase& c = GetParam();
    const BitmapLoadResult result = DecodeBitmap(MakeBmp(c.recipe));
    // Must stop the test on failure, because the next lines dereference the image.
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.error, "");
    const PixelImage& image = *result.image;
    EXPECT_EQ(image.width, c.recipe.width);
    EXPECT_EQ(image.height, c.recipe.height);
    EXPECT_EQ(result.bitsPerPixel, c.recipe.bitsPerPixel);
    // Also fatal, so that a wrongly sized buffer is reported before any pixel is read from it. The
    // cast makes the multiplication run in size_t.
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.recipe.width) * c.recipe.height);
    for (const PixelCheck& p : c.pixels)
        EXPECT_EQ(image.at(p.x, p.y), p.argb) << "pixel " << p.x << "," << p.y;
}

// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, LoadableBitmap, ::testing::ValuesIn(LoadableCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// A file that must be refused, kept as finished bytes and not as a recipe, so that a case can also
// be patched, cut short or not be a bitmap at all.
struct BadCase {
    const char* name;
    Bytes file;
    const char* reason; // a part of the error text, so the file fails for the right reason
};

// Overwrites a little-endian header field after the file is built. The writer therefore still lays
// out the rows for the recipe's own size, and a width of 65536 or -1 can be claimed without
// producing that many pixels.
Bytes Patched32(BmpRecipe recipe, std::size_t offset, std::uint32_t value) {
    Bytes file = MakeBmp(recipe);
    PatchLe32(file, offset, value);
    return file;
}

// Keeps the first size bytes. The size must not exceed the file's, or resize would append zero
// bytes instead of cutting.
Bytes Truncated(Bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// A loadable picture to cut short, so the missing bytes are the sole reason for its failure.
Bytes TwoByTwo() {
    return MakeSolidBmp(2, 2, 0x808080);
}

// Wraps a hand-written stream in a valid 2 x 2 picture, leaving the stream as the one thing that
// can be wrong.
BmpRecipe Rle8(Bytes stream) {
    return {.width = 2,
            .height = 2,
            .bitsPerPixel = 8,
            .compression = Compression::Rle8,
            .palette = kFourColours,
            .coloursUsed = 4,
            .pixelData = std::move(stream)};
}

// Each row breaks one rule and keeps the rest of the file plausible, since a second fault could be
// reported first and hide the check under test.
std::vector<BadCase> BadCases() {
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0,    0,
                       13,   'I', 'H', 'D', 'R',  0,    0,    0,    1,    0,    0,
                       0,    1,   8,   2,   0,    0,    0,    0x90, 0x77, 0x53, 0xDE};
    const std::string text = "A_buk.bmp is a letter picture\n";
    // Several values sit just beyond a limit. A cut to 60 bytes falls inside the three masks,
    // which fill bytes 54 to 65 after the 14-byte file header and 40-byte info header. A height of
    // 0x80000000 has no positive counterpart in 32 bits, so taking its absolute value as an int
    // would overflow. The palette case writes two entries without setting coloursUsed, so the
    // header implies 256. The stream {2, 1} is a complete run that lacks an end marker, while {0,
    // 5, 1, 2} promises five indices and holds two.
    return {
        {"Empty", {}, "not a Windows bitmap"},
        {"PngSignature", png, "not a Windows bitmap"},
        {"Text", Bytes(text.begin(), text.end()), "not a Windows bitmap"},
        {"OnlySignature", {'B', 'M'}, "truncated"},
        {"HeaderSize64", MakeBmp({.headerSize = 64}), "header size 64"},
        {"HeaderSize16", MakeBmp({.headerSize = 16}), "header size 16"},
        {"HeaderTruncated", Truncated(TwoByTwo(), 30), "header is truncated"},
        {"TwoBits", MakeBmp({.bitsPerPixel = 2, .palette = GreyRamp(4)}), "depth of 2"},
        {"ZeroBits", MakeBmp({.bitsPerPixel = 0}), "depth of 0"},
        {"SixteenBitsInCoreHeader", MakeBmp({.bitsPerPixel = 16, .headerSize = 12}), "depth of 16"},
        {"Jpeg", MakeBmp({.compression = Compression::Jpeg}), "JPEG"},
        {"Png", MakeBmp({.compression = Compression::Png}), "PNG"},
        {"UnknownCompression", Patched32({}, kBmpCompressionField, 9), "unknown compression 9"},
        {"Rle8AtFourBits",
         MakeBmp({.bitsPerPixel = 4,
                  .compression = Compression::Rle8,
                  .palette = GreyRamp(16),
                  .pixelData = Bytes{0, 1}}),
         "RLE8 compression at 4"},
        {"Rle4AtEightBits",
         MakeBmp({.bitsPerPixel = 8,
                  .compression = Compression::Rle4,
                  .palette = GreyRamp(256),
                  .pixelData = Bytes{0, 1}}),
         "RLE4 compression at 8"},
        {"BitfieldsAt24Bits", MakeBmp({.compression = Compression::Bitfields}),
         "bit field compression at 24"},
        {"RleTopDown",
         MakeBmp({.bitsPerPixel = 8,
                  .compression = Compression::Rle8,
                  .topDown = true,
                  .palette = GreyRamp(256),
                  .pixelData = Bytes{0, 1}}),
         "bottom-up"},
        {"WidthZero", Patched32({}, kBmpWidthField, 0), "width 0"},
        {"WidthNegative", Patched32({}, kBmpWidthField, 0xFFFFFFFF), "width -1"},
        {"Width65536", Patched32({}, kBmpWidthField, 65536), "width 65536"},
        {"HeightZero", Patched32({}, kBmpHeightField, 0), "height 0"},
        {"Height65536", Patched32({}, kBmpHeightField, 65536), "height 65536"},
        {"HeightMinus65536", Patched32({}, kBmpHeightField, 0xFFFF0000), "height -65536"},
        {"HeightMostNegative", Patched32({}, kBmpHeightField, 0x80000000), "height"},
        {"CoreHeaderWidthZero", MakeBmp({.width = 0, .headerSize = 12}), "width 0"},
        {"PlanesZero", MakeBmp({.planes = 0}), "planes"},
        {"PlanesTwo", MakeBmp({.planes = 2}), "planes"},
        {"PixelsTruncatedByOneByte", Truncated(TwoByTwo(), TwoByTwo().size() - 1),
         "pixel data is truncated"},
        {"PixelOffsetPastEnd", MakeBmp({.pixelOffset = 58}), "past the end"},
        {"PixelOffsetFarPastEnd", MakeBmp({.pixelOffset = 0xFFFFFFF0}), "past the end"},
        {"PixelOffsetInsideHeader", MakeBmp({.pixelOffset = 20}), "inside the headers"},
        {"PaletteRunsPastEnd",
         MakeBmp({.bitsPerPixel = 8, .palette = {0, 0xFFFFFF}, .pixels = {1}}), "palette"},
        {"MasksRunPastEnd",
         Truncated(MakeBmp({.bitsPerPixel = 16,
                            .compression = Compression::Bitfields,
                            .masks = {0xF800, 0x07E0, 0x001F}}),
                   60),
         "masks"},
        {"MaskWithGaps",
         MakeBmp({.bitsPerPixel = 16,
                  .compression = Compression::Bitfields,
                  .masks = {0xF0F0, 0x0F00, 0x000F}}),
         "gaps"},
        {"RleStreamEndsEarly", MakeBmp(Rle8({2, 1})), "RLE data ends"},
        {"RleAbsoluteRunTruncated", MakeBmp(Rle8({0, 5, 1, 2})), "RLE data ends"},
        {"RleDeltaTruncated", MakeBmp(Rle8({0, 2, 1})), "RLE data ends"},
        {"RleStreamMissing", MakeBmp(Rle8({})), "past the end"},
    };
}

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadBitmap : public ::testing::TestWithParam<BadCase> {};

// Comparing a fragment of the message keeps the wording free to change while still proving which
// check refused the file.
TEST_P(BadBitmap, FailsWithAReason) {
    const BitmapLoadResult result = DecodeBitmap(GetParam().file);
    EXPECT_FALSE(result.image);
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadBitmap, ::testing::ValuesIn(BadCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// An RLE file of a few bytes can name any size, so only the pixel limit stops a huge one.
TEST(BitmapLoader, PixelLimitHoldsAtItsEdge) {
    // An escape followed by 1 ends the bitmap at once, so the stream draws no pixel and the file
    // stays tiny at any claimed size.
    const Bytes endOfBitmap = {0, 1};
    BmpRecipe recipe = {.width = 4096,
                        .height = 4096,
                        .bitsPerPixel = 8,
                        .compression = Compression::Rle8,
                        .palette = {0x123456},
                        .coloursUsed = 1,
                        .pixelData = endOfBitmap};
    // Ties the recipe to the constant: 4096 * 4096 is 16777216. If the limit is changed, this
    // fails first and shows that the sizes here must follow it. The product is taken in 64 bits.
    ASSERT_EQ(static_cast<std::uint64_t>(recipe.width) * recipe.height, kMaxBitmapPixels);
    const BitmapLoadResult atLimit = DecodeBitmap(MakeBmp(recipe));
    ASSERT_TRUE(atLimit.image) << atLimit.error;
    // The far corner was never drawn, so it shows palette entry 0 with full alpha, which also
    // proves the buffer reaches its last pixel.
    EXPECT_EQ(atLimit.image->at(4095, 4095), 0xFF123456u);

    // One more column adds 4096 pixels, the smallest step over the limit at this height.
    recipe.width = 4097;
    const BitmapLoadResult overLimit = DecodeBitmap(MakeBmp(recipe));
    EXPECT_FALSE(overLimit.image);
    EXPECT_NE(overLimit.error.find("limit"), std::string::npos) << overLimit.error;
}

// Files on disk, read as the picture checker reads them, in a fresh current folder.
using BitmapFile = ScratchFolder;

TEST_F(BitmapFile, LoadBitmapFileSaysWhyAFileCannotBeRead) {
    EXPECT_EQ(LoadBitmapFile("Q_buk.bmp").error, "not found");

    // A directory can exist under a picture's name, and must be told apart from a missing file.
    fs::create_directory("D_buk.bmp");
    EXPECT_EQ(LoadBitmapFile("D_buk.bmp").error, "not a regular file");

    // A FIFO must not stall the load waiting for a writer.
    ASSERT_EQ(mkfifo("F_buk.bmp", 0600), 0);
    EXPECT_EQ(LoadBitmapFile("F_buk.bmp").error, "not a regular file");

    // A sparse file costs no disk space but is too large to read.
    WriteBytesToFile("L_buk.bmp", MakeSolidBmp(1, 1, 0));
    // One byte over the limit; the start of the file is still a valid picture, so the size alone
    // must cause the refusal.
    fs::resize_file("L_buk.bmp", kMaxBitmapFileBytes + 1);
    const BitmapLoadResult large = LoadBitmapFile("L_buk.bmp");
    EXPECT_FALSE(large.image);
    EXPECT_NE(large.error.find("too large"), std::string::npos) << large.error;
}

// Counterpart of the too-large case above: together they fix the limit as inclusive.
TEST_F(BitmapFile, LoadBitmapFileReadsAFileAtTheSizeLimit) {
    // Trailing bytes beyond the pixel rows do not matter; only the whole file's size does.
    WriteBytesToFile("A_buk.bmp", MakeSolidBmp(3, 1, 0xABCDEF));
    // Grows the file to exactly the limit with zero bytes, which follow the rows that the header
    // describes.
    fs::resize_file("A_buk.bmp", kMaxBitmapFileBytes);
    const BitmapLoadResult result = LoadBitmapFile("A_buk.bmp");
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->at(2, 0), 0xFFABCDEFu);
}

} // namespace
