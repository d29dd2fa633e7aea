// Writes small bitmaps of every kind the loader reads, and a few it refuses, as seeds for
// fuzz_loader: make_loader_seeds <folder>.
#include "support/BmpWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Compression = BmpWriterCompression;

// Multiplies out each entry, so no two are alike: entry 2 is 0x020406. Up to entry 85 the low
// three bytes are i, 2i and 3i, since 85 * 3 = 255 still fits in one; from 86 on they carry into
// the byte above, and entry 255 comes to 0x010100FD.
std::vector<std::uint32_t> Ramp(std::uint32_t entries) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < entries; ++i)
        palette.push_back(i * 0x010203u);
    return palette;
}

// Scatters values over 0 to modulo - 1, the same on every run. The modulo is one more than the
// largest value allowed, such as 1u << 24 for 24-bit colour, and must not be zero.
std::vector<std::uint32_t> Pixels(std::uint32_t count, std::uint32_t modulo) {
    std::vector<std::uint32_t> pixels;
    // The product wraps at 32 bits before the remainder is taken. A power of two keeps just the
    // low bits, so six pixels modulo 16 are 0, 1, 2, 3, 4, 5, while modulo 5 they are 0, 1, 1, 2,
    // 2, 2.
    for (std::uint32_t i = 0; i < count; ++i)
        pixels.push_back(i * 2654435761u % modulo);
    return pixels;
}

// Pairs a file name with the file's bytes. The names must differ, as main puts all of them in one
// folder.
std::vector<std::pair<std::string, Bytes>> Seeds() {
    // Built whole and then cut at the end, so the headers in front still describe the full length.
    Bytes truncated = MakeSolidBmp(3, 3, 0x445566);
    truncated.resize(truncated.size() - 2);
    // Designators must follow the order in which the writer's struct declares its fields. Nine
    // pixels of one bit spill into a second byte, and three of four bits end halfway through one.
    // In rle8 the first row stops after three of its four pixels, the second mixes three literal
    // indexes and their padding byte with a run of one, and the third starts with a delta of one
    // pixel right, none down. In rle4 the pair 3, 0x12 gives 1, 2, 1, five literals complete the
    // eight, and the next row's run of 9 is one longer than the row.
    return {
        {"rgb24-3x2.bmp", MakeBmp({.width = 3, .height = 2, .pixels = Pixels(6, 1u << 24)})},
        {"rgb24-topdown.bmp",
         MakeBmp({.width = 2, .height = 2, .topDown = true, .pixels = Pixels(4, 1u << 24)})},
        {"mono-9x2.bmp", MakeBmp({.width = 9,
                                  .height = 2,
                                  .bitsPerPixel = 1,
                                  .palette = Ramp(2),
                                  .pixels = Pixels(18, 2)})},
        {"pal4-3x2.bmp", MakeBmp({.width = 3,
                                  .height = 2,
                                  .bitsPerPixel = 4,
                                  .palette = Ramp(16),
                                  .pixels = Pixels(6, 16)})},
        {"pal8-short-palette.bmp", MakeBmp({.width = 3,
                                            .height = 2,
                                            .bitsPerPixel = 8,
                                            .palette = Ramp(3),
                                            .coloursUsed = 3,
                                            .pixels = Pixels(6, 5)})},
        {"rgb555.bmp",
         MakeBmp({.width = 2, .height = 2, .bitsPerPixel = 16, .pixels = Pixels(4, 1u << 15)})},
        {"bitfields565.bmp", MakeBmp({.width = 2,
                                      .height = 2,
                                      .bitsPerPixel = 16,
                                      .compression = Compression::Bitfields,
                                      .masks = {0xF800, 0x07E0, 0x001F},
                                      .pixels = Pixels(4, 1u << 16)})},
        {"rgb32.bmp",
         MakeBmp({.width = 2, .height = 2, .bitsPerPixel = 32, .pixels = Pixels(4, 0xFFFFFFFFu)})},
        {"bitfields32-v4.bmp", MakeBmp({.width = 2,
                                        .height = 1,
                                        .bitsPerPixel = 32,
                                        .headerSize = 108,
                                        .compression = Compression::Bitfields,
                                        .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                                        .pixels = Pixels(2, 1u << 30)})},
        {"rgb24-v5.bmp",
         MakeBmp({.width = 2, .height = 1, .headerSize = 124, .pixels = Pixels(2, 1u << 24)})},
        {"core-pal8.bmp", MakeBmp({.width = 2,
                                   .height = 2,
                                   .bitsPerPixel = 8,
                                   .headerSize = 12,
                                   .palette = Ramp(256),
                                   .pixels = Pixels(4, 256)})},
        {"core-rgb24.bmp",
         MakeBmp({.width = 2, .height = 2, .headerSize = 12, .pixels = Pixels(4, 1u << 24)})},
        {"rle8.bmp", MakeBmp({.width = 4,
                              .height = 3,
                              .bitsPerPixel = 8,
                              .compression = Compression::Rle8,
                              .palette = Ramp(4),
                              .coloursUsed = 4,
                              .pixelData = Bytes{3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1,
                                                 2, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1}})},
        {"rle4.bmp",
         MakeBmp({.width = 8,
                  .height = 2,
                  .bitsPerPixel = 4,
                  .compression = Compression::Rle4,
                  .palette = Ramp(16),
                  .pixelData = Bytes{3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 9, 0xAB, 0, 1}})},
        {"bad-truncated.bmp", truncated},
        {"bad-rle-topdown.bmp", MakeBmp({.width = 2,
                                         .height = 2,
                                         .bitsPerPixel = 8,
                                         .compression = Compression::Rle8,
                                         .topDown = true,
                                         .palette = Ramp(2),
                                         .coloursUsed = 2,
                                         .pixelData = Bytes{2, 1, 0, 0, 2, 0, 0, 1}})},
        {"bad-png.bmp", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_loader_seeds <folder>\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // A folder that already exists is no error; one that cannot be made throws, which ends the
    // program before any seed is written.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : Seeds())
        WriteBytesToFile(folder / name, bytes);
    return 0;
}
