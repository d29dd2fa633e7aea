#include "BmpPixelRows.h"

#include "BmpBytes.h"

namespace {

// Palette indexes are packed from the high bits of each byte down.
void DecodeIndexedRow(const BmpHeader& header, const std::uint8_t* row, std::uint32_t* out) {
    const int depth = header.bitsPerPixel;
    const int perByte = 8 / depth;
    const unsigned indexMask = (1u << depth) - 1;
    for (int x = 0; x < header.width; ++x) {
        const int shift = 8 - depth * (x % perByte + 1);
        out[x] = header.palette[(row[x / perByte] >> shift) & indexMask];
    }
}

// The pixel size is a constant here, and plain RGB takes no call per pixel and no test per pixel
// of which kind it is: every picture of every refresh passes through this, four times as many
// pixels of them on a screen scaled by 2.
template <std::size_t BytesPerPixel>
void DecodePackedRow(int width, const BmpBitfields& bitfields, const std::uint8_t* row,
                     std::uint32_t* out) {
    if (bitfields.isPlainRgb()) {
        for (int x = 0; x < width; ++x)
            out[x] =
                0xFF000000u | (ReadLittleEndian(row + static_cast<std::size_t>(x) * BytesPerPixel,
                                                BytesPerPixel) &
                               0xFFFFFFu);
        return;
    }
    for (int x = 0; x < width; ++x)
        out[x] = bitfields.toArgb(
            ReadLittleEndian(row + static_cast<std::size_t>(x) * BytesPerPixel, BytesPerPixel));
}

void DecodePackedRow(const BmpHeader& header, const BmpBitfields& bitfields,
                     const std::uint8_t* row, std::uint32_t* out) {
    switch (header.bitsPerPixel) {
    case 16:
        return DecodePackedRow<2>(header.width, bitfields, row, out);
    case 24:
        return DecodePackedRow<3>(header.width, bitfields, row, out);
    default:
        return DecodePackedRow<4>(header.width, bitfields, row, out);
    }
}

} // namespace

void DecodeBmpRows(const BmpHeader& header, std::span<const std::uint8_t> file, PixelImage& image) {
    const BmpBitfields bitfields(header.masks);
    for (int y = 0; y < header.height; ++y) {
        const int fileRow = header.topDown ? y : header.height - 1 - y;
        const std::uint8_t* row =
            file.data() + header.pixelOffset + static_cast<std::size_t>(fileRow) * header.rowBytes;
        std::uint32_t* out = &image.at(0, y);
        if (header.bitsPerPixel <= 8)
            DecodeIndexedRow(header, row, out);
        else
            DecodePackedRow(header, bitfields, row, out);
    }
}
