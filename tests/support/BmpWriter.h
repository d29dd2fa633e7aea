#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Writes Windows bitmap files for tests, of every kind the loader accepts and, by changing a field
// or the bytes afterwards, of the kinds it must refuse. Written independently of the loader so that
// a mistake in one is not mirrored by the other.

enum class BmpWriterCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    Bitfields = 3,
    Jpeg = 4,
    Png = 5,
};

// Byte offsets of fields in 40-byte and later headers, for values no picture has.
inline constexpr std::size_t kBmpWidthField = 18;
inline constexpr std::size_t kBmpHeightField = 22;
inline constexpr std::size_t kBmpCompressionField = 30;

struct BmpRecipe {
    int width = 1; // width and height are packed as given; patch in values no picture has
    int height = 1;
    int bitsPerPixel = 24;
    std::uint32_t headerSize = 40; // 12, 40, 108 or 124; any other size is written zero-padded
    BmpWriterCompression compression = BmpWriterCompression::Rgb;
    bool topDown = false; // written as a negative height
    int planes = 1;
    std::vector<std::uint32_t> palette{}; // 0xRRGGBB entries, written after the header
    std::uint32_t coloursUsed = 0;        // the header's count of palette entries, as written
    // Red, green and blue masks: written after a 40-byte header or inside a larger one when the
    // compression is bit fields.
    std::array<std::uint32_t, 3> masks{};
    // Top-down, width * height values as the file stores them: palette indexes up to 8 bits, the
    // 16-bit word, 0xRRGGBB at 24 bits, the 32-bit word. Missing values are written as 0.
    std::vector<std::uint32_t> pixels{};
    // Written verbatim in place of packed pixels: an RLE stream, or hand-made rows.
    std::optional<std::vector<std::uint8_t>> pixelData{};
    std::optional<std::uint32_t> pixelOffset{}; // bfOffBits in place of the true offset
};

std::vector<std::uint8_t> MakeBmp(const BmpRecipe& recipe);
// A 24-bit picture of one colour (0xRRGGBB).
std::vector<std::uint8_t> MakeSolidBmp(int width, int height, std::uint32_t rgb);
// A 24-bit picture whose pixel (x, y), counted from the top left, is rgb(x, y).
std::vector<std::uint8_t> MakeBmpFrom(int width, int height,
                                      const std::function<std::uint32_t(int x, int y)>& rgb);

// Overwrites a little-endian field of a written file, to corrupt one value.
void PatchLe16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);
void PatchLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

// Writes bytes to a file, replacing it; throws std::runtime_error when it cannot.
void WriteBytesToFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteTextToFile(const std::filesystem::path& path, std::string_view text);
