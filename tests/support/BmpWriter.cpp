/*
 * Assembles bitmap files as byte vectors from a BmpRecipe. MakeBmp packs or takes the pixel bytes
 * first, because the info header states their size, then joins file header, info header, masks,
 * palette and pixels in that order. MakeSolidBmp and MakeBmpFrom fill a recipe and end in MakeBmp.
 * The Patch functions overwrite fields in finished bytes, and the Write functions put bytes or
 * text on disk. Header fields are written as the recipe gives them, without a check that they
 * agree.
 */
#include "BmpWriter.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 2835; // 72 dots per inch

// Writes the low count bytes of value, lowest first: 0x112233 with count 3 gives 33 22 11. count
// must not exceed 4, since a shift by 32 bits is undefined.
void AppendLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Larger headers receive their masks in InfoHeader instead, whatever the compression.
bool MasksFollowHeader(const BmpRecipe& recipe) {
    return recipe.compression == BmpWriterCompression::Bitfields &&
           recipe.headerSize == kInfoHeaderSize;
}

std::vector<std::uint8_t> InfoHeader(const BmpRecipe& recipe, std::uint32_t pixelBytes) {
    std::vector<std::uint8_t> header;
    AppendLe(header, recipe.headerSize, 4);
    // The 12-byte header has 16-bit sizes and ends after the depth, so compression, palette count
    // and topDown have no field in it.
    if (recipe.headerSize == kCoreHeaderSize) {
        AppendLe(header, static_cast<std::uint32_t>(recipe.width), 2);
        AppendLe(header, static_cast<std::uint32_t>(recipe.height), 2);
        AppendLe(header, static_cast<std::uint32_t>(recipe.planes), 2);
        AppendLe(header, static_cast<std::uint32_t>(recipe.bitsPerPixel), 2);
        return header;
    }
    AppendLe(header, static_cast<std::uint32_t>(recipe.width), 4);
    AppendLe(header, static_cast<std::uint32_t>(recipe.topDown ? -recipe.height : recipe.height),
             4);
    AppendLe(header, static_cast<std::uint32_t>(recipe.planes), 2);
    AppendLe(header, static_cast<std::uint32_t>(recipe.bitsPerPixel), 2);
    AppendLe(header, static_cast<std::uint32_t>(recipe.compression), 4);
    AppendLe(header, pixelBytes, 4);
    AppendLe(header, kPixelsPerMetre, 4);
    AppendLe(header, kPixelsPerMetre, 4);
    AppendLe(header, recipe.coloursUsed, 4);
    AppendLe(header, 0, 4); // important colours
    // Later headers keep the masks (and an unused alpha mask) next, then colour space data.
    if (recipe.headerSize > kInfoHeaderSize)
        for (std::uint32_t mask : recipe.masks)
            AppendLe(header, mask, 4);
    // Pads or cuts to the stated size: at 124 the 52 bytes so far gain 72 zeros, while a size
    // below 40 loses its last fields.
    header.resize(recipe.headerSize, 0);
    return header;
}

std::vector<std::uint8_t> PackedPixels(const BmpRecipe& recipe) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(recipe.width) * static_cast<std::size_t>(recipe.bitsPerPixel) +
         31) /
        32 * 4;
    std::vector<std::uint8_t> data;
    data.reserve(rowBytes * static_cast<std::size_t>(recipe.height));
    for (int fileRow = 0; fileRow < recipe.height; ++fileRow) {
        // Without topDown the file starts with the picture's last row: at height 3, file row 0
        // takes y = 2.
        const int y = recipe.topDown ? fileRow : recipe.height - 1 - fileRow;
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < recipe.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * recipe.width + x;
            const std::uint32_t value = i < recipe.pixels.size() ? recipe.pixels[i] : 0;
            const std::size_t bit = static_cast<std::size_t>(x) * recipe.bitsPerPixel;
            // Depths that split a byte unevenly are left as zero bytes: no valid file has them.
            if (recipe.bitsPerPixel % 8 == 0) {
                // Low byte first, so 0xRRGGBB lands as blue, green, red. A depth of 0 also comes
                // here and writes nothing, which keeps the modulo below from dividing by zero.
                for (int b = 0; b < recipe.bitsPerPixel / 8; ++b)
                    row[bit / 8 + b] = static_cast<std::uint8_t>(value >> (8 * b));
            } else if (8 % recipe.bitsPerPixel == 0) {
                // The leftmost pixel takes the high bits: at 4 bits, x = 0 shifts by 4 and x = 1
                // by 0. The value must fit the depth, as extra bits would be ORed into the pixel
                // to its left.
                const auto shift = static_cast<int>(8 - recipe.bitsPerPixel - bit % 8);
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (value << shift));
            }
        }
        data.insert(data.end(), row.begin(), row.end());
    }
    return data;
}

} // namespace

std::vector<std::uint8_t> MakeBmp(const BmpRecipe& recipe) {
    const std::vector<std::uint8_t> pixels =
        recipe.pixelData ? *recipe.pixelData : PackedPixels(recipe);
    const std::vector<std::uint8_t> info =
        InfoHeader(recipe, static_cast<std::uint32_t>(pixels.size()));

    std::vector<std::uint8_t> tables;
    if (MasksFollowHeader(recipe))
        for (std::uint32_t mask : recipe.masks)
            AppendLe(tables, mask, 4);
    const int entryBytes = recipe.headerSize == kCoreHeaderSize ? 3 : 4;
    for (std::uint32_t colour : recipe.palette)
        AppendLe(tables, colour, entryBytes); // blue, green, red (and a zero byte)

    // A 1 x 1 picture of 24 bits without a palette has its pixels at 14 + 40 = 54 and, with one
    // padded row of 4 bytes, a file size of 58.
    const auto offset = static_cast<std::uint32_t>(kFileHeaderSize + info.size() + tables.size());
    std::vector<std::uint8_t> file{'B', 'M'};
    AppendLe(file, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    AppendLe(file, 0, 4); // reserved
    // An override changes this field alone; the pixels stay where they are.
    AppendLe(file, recipe.pixelOffset.value_or(offset), 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), tables.begin(), tables.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

std::vector<std::uint8_t> MakeSolidBmp(int width, int height, std::uint32_t rgb) {
    return MakeBmpFrom(width, height, [rgb](int, int) { return rgb; });
}

std::vector<std::uint8_t> MakeBmpFrom(int width, int height,
                                      const std::function<std::uint32_t(int x, int y)>& rgb) {
    BmpRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows run outermost, from the top, to match the y * width + x index that PackedPixels reads.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            recipe.pixels.push_back(rgb(x, y));
    return MakeBmp(recipe);
}

void PatchLe16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
    // at() throws std::out_of_range when the field reaches past the end.
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PatchLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    PatchLe16(bytes, offset, static_cast<std::uint16_t>(value));
    PatchLe16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void WriteBytesToFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // only then.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteTextToFile(const std::filesystem::path& path, std::string_view text) {
    WriteBytesToFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
