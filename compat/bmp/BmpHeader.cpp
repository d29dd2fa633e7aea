/*
 * Turns the first bytes of a bitmap file into a BmpHeader, or into a message saying why it cannot.
 * The raw fields are gathered in a StatedFields, and four checks run on that copy alone. Only then
 * are they narrowed into the caller's header, after which the masks, palette and pixel data are
 * measured against the file's length. The order matters: later steps shift, cast and subtract on
 * the strength of the earlier checks.
 */
#include "BmpHeader.h"

#include "BitmapLoader.h"
#include "BmpBytes.h"

#include <cstdio>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kV4HeaderBytes = 108;
constexpr std::uint32_t kV5HeaderBytes = 124;
// Where the newer headers keep their masks; the 40-byte header is followed by them instead.
constexpr std::size_t kMasksAt = kFileHeaderBytes + kInfoHeaderBytes;
constexpr std::size_t kMaskBytes = 12;
// An exclusive bound on either side: 65535 passes, 65536 does not.
constexpr std::int64_t kDimensionLimit = 65536;
// These two are recognised only to give a clearer message; BmpCompression has no value for them.
constexpr std::uint32_t kJpegCompression = 4;
constexpr std::uint32_t kPngCompression = 5;

// The header's fields as the file states them, before any of them is trusted.
struct StatedFields {
    std::uint32_t headerBytes = 0;
    std::int64_t width = 0;
    // Signed and 64 bits wide, so that even the lowest 32-bit height can be negated without
    // overflow.
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t pixelOffset = 0;

    bool isCore() const { return headerBytes == kCoreHeaderBytes; }
    bool isRle() const {
        return compression == static_cast<std::uint32_t>(BmpCompression::Rle8) ||
               compression == static_cast<std::uint32_t>(BmpCompression::Rle4);
    }
};

// Neither this reader nor Le32 checks bounds: the caller must know that the two or four bytes from
// at lie inside the file.
std::uint32_t Le16(std::span<const std::uint8_t> file, std::size_t at) {
    return ReadLittleEndian(file.data() + at, 2);
}

std::uint32_t Le32(std::span<const std::uint8_t> file, std::size_t at) {
    return ReadLittleEndian(file.data() + at, 4);
}

bool IsKnownHeaderSize(std::uint32_t bytes) {
    return bytes == kCoreHeaderBytes || bytes == kInfoHeaderBytes || bytes == kV4HeaderBytes ||
           bytes == kV5HeaderBytes;
}

// Needs the whole header of headerBytes inside the file. Fields a core header lacks keep their
// zeros, so its compression reads as Rgb and its colour count as not stated.
StatedFields ReadStatedFields(std::span<const std::uint8_t> file, std::uint32_t headerBytes) {
    constexpr std::size_t h = kFileHeaderBytes;
    StatedFields stated;
    stated.headerBytes = headerBytes;
    stated.pixelOffset = Le32(file, 10);
    if (stated.isCore()) {
        // The oldest header: unsigned 16-bit sizes, so always bottom-up, and no compression.
        stated.width = Le16(file, h + 4);
        stated.height = Le16(file, h + 6);
        stated.planes = Le16(file, h + 8);
        stated.bitsPerPixel = Le16(file, h + 10);
        return stated;
    }
    stated.width = static_cast<std::int32_t>(Le32(file, h + 4));
    // The cast brings back the sign: 0xFFFFFFFE becomes -2, a top-down picture of two rows.
    stated.height = static_cast<std::int32_t>(Le32(file, h + 8));
    stated.planes = Le16(file, h + 12);
    stated.bitsPerPixel = Le16(file, h + 14);
    stated.compression = Le32(file, h + 16);
    stated.coloursUsed = Le32(file, h + 32);
    return stated;
}

std::string CheckPlanes(const StatedFields& stated) {
    if (stated.planes == 1)
        return {};
    return "planes must be 1, not " + std::to_string(stated.planes);
}

std::string CheckDepth(const StatedFields& stated) {
    switch (stated.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        return {};
    case 16:
    case 32:
        // With a core header these two depths leave the switch and meet the same error as an
        // unknown depth.
        if (!stated.isCore())
            return {};
        break;
    default:
        break;
    }
    return "unsupported depth of " + std::to_string(stated.bitsPerPixel) + " bits per pixel";
}

// Passes only the four values BmpCompression names, so the later cast to it gives a named value.
// Bitfields passes only at 16 or 32 bits, and so never together with a palette.
std::string CheckCompression(const StatedFields& stated) {
    const std::string depth = std::to_string(stated.bitsPerPixel);
    switch (stated.compression) {
    case static_cast<std::uint32_t>(BmpCompression::Rgb):
        return {};
    case static_cast<std::uint32_t>(BmpCompression::Rle8):
        return stated.bitsPerPixel == 8
                   ? ""
                   : "RLE8 compression at " + depth + " bits per pixel is invalid";
    case static_cast<std::uint32_t>(BmpCompression::Rle4):
        return stated.bitsPerPixel == 4
                   ? ""
                   : "RLE4 compression at " + depth + " bits per pixel is invalid";
    case static_cast<std::uint32_t>(BmpCompression::Bitfields):
        return stated.bitsPerPixel == 16 || stated.bitsPerPixel == 32
                   ? ""
                   : "bit field compression at " + depth + " bits per pixel is invalid";
    case kJpegCompression:
        return "JPEG-compressed bitmaps are not supported";
    case kPngCompression:
        return "PNG-compressed bitmaps are not supported";
    default:
        return "unknown compression " + std::to_string(stated.compression);
    }
}

std::string CheckSize(const StatedFields& stated) {
    if (stated.width < 1 || stated.width >= kDimensionLimit)
        return "width " + std::to_string(stated.width) + " is out of range (1 to 65535)";
    if (stated.height == 0 || stated.height <= -kDimensionLimit || stated.height >= kDimensionLimit)
        return "height " + std::to_string(stated.height) + " is out of range (1 to 65535 rows)";
    // The RLE decoder counts its rows from the bottom up and does not look at topDown.
    if (stated.height < 0 && stated.isRle())
        return "RLE-compressed bitmaps must be stored bottom-up";
    // Both sides are below 2^16 now, so the product cannot overflow.
    const auto rows =
        static_cast<std::uint64_t>(stated.height < 0 ? -stated.height : stated.height);
    if (static_cast<std::uint64_t>(stated.width) * rows > kMaxBitmapPixels)
        return std::to_string(stated.width) + " x " + std::to_string(rows) +
               " pixels exceed the limit of " + std::to_string(kMaxBitmapPixels) + " pixels";
    return {};
}

// For 16 bits this is five bits a channel: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
// Depths up to 8 get the second set as well, though their pixels are looked up in the palette
// instead.
BmpChannelMasks DefaultMasks(int bitsPerPixel) {
    if (bitsPerPixel == 16)
        return {0x7C00u, 0x03E0u, 0x001Fu};
    return {0xFF0000u, 0x00FF00u, 0x0000FFu};
}

// Sets the masks and where the headers (with masks that follow them) end.
std::string ReadMasks(std::span<const std::uint8_t> file, const StatedFields& stated,
                      BmpHeader& header, std::size_t& headersEnd) {
    headersEnd = kFileHeaderBytes + stated.headerBytes;
    if (header.compression != BmpCompression::Bitfields) {
        header.masks = DefaultMasks(header.bitsPerPixel);
        return {};
    }
    // With a 40-byte header the masks push the end from 54 to 66. A 108-byte header has them
    // within itself, so its end stays at 122.
    if (stated.headerBytes == kInfoHeaderBytes) {
        if (file.size() < kMasksAt + kMaskBytes)
            return "bit field masks run past the end of the file";
        headersEnd += kMaskBytes;
    }
    // In the larger headers these 12 bytes are part of the header, whose presence ParseBmpHeader
    // has already checked.
    for (std::size_t i = 0; i < header.masks.size(); ++i) {
        header.masks[i] = Le32(file, kMasksAt + 4 * i);
        if (!BmpBitfields::isContiguous(header.masks[i])) {
            char text[64];
            std::snprintf(text, sizeof text, "bit field mask 0x%08X has gaps", header.masks[i]);
            return text;
        }
    }
    return {};
}

std::string ReadPalette(std::span<const std::uint8_t> file, const StatedFields& stated,
                        BmpHeader& header) {
    if (header.bitsPerPixel > 8)
        return {};
    // Gives 2, 16 or 256 entries for 1, 4 or 8 bits.
    const std::size_t possible = std::size_t{1} << header.bitsPerPixel;
    // A count beyond what the depth can index adds nothing a pixel could reach.
    const std::size_t listed =
        stated.isCore() || stated.coloursUsed == 0 || stated.coloursUsed > possible
            ? possible
            : stated.coloursUsed;
    // Core entries are three bytes; the others have a fourth, which is not read.
    const std::size_t entryBytes = stated.isCore() ? 3 : 4;
    const std::size_t start = kFileHeaderBytes + stated.headerBytes;
    // The whole header is known to be present, so start is at most the file's size and the
    // subtraction cannot wrap.
    if (file.size() - start < listed * entryBytes)
        return "colour palette runs past the end of the file";
    // Sized by the depth, not by the listed count, so that no index a pixel can hold falls
    // outside: 10 colours listed at 4 bits leave entries 10 to 15 black.
    header.palette.assign(possible, 0xFF000000u);
    for (std::size_t i = 0; i < listed; ++i) {
        // The file stores blue, green, red, so entry[2] is the red byte.
        const std::uint8_t* entry = file.data() + start + i * entryBytes;
        header.palette[i] = 0xFF000000u | (std::uint32_t{entry[2]} << 16) |
                            (std::uint32_t{entry[1]} << 8) | entry[0];
    }
    return {};
}

std::string CheckPixelData(std::span<const std::uint8_t> file, const StatedFields& stated,
                           std::size_t headersEnd, BmpHeader& header) {
    const std::string offset = std::to_string(stated.pixelOffset);
    if (stated.pixelOffset < headersEnd)
        return "pixel data offset " + offset + " lies inside the headers";
    if (stated.pixelOffset >= file.size())
        return "pixel data offset " + offset + " is past the end of the file (" +
               std::to_string(file.size()) + " bytes)";
    // From here the offset is known to be below the file's size, which keeps the subtraction for
    // the bytes present from wrapping.
    header.pixelOffset = stated.pixelOffset;
    // Fewer than 2^16 pixels of at most 32 bits a row, fewer than 2^16 rows: no overflow.
    header.rowBytes = (static_cast<std::size_t>(header.width) * header.bitsPerPixel + 31) / 32 * 4;
    if (header.compression == BmpCompression::Rle8 || header.compression == BmpCompression::Rle4)
        return {}; // the stream's length shows only while decoding it
    // Five pixels of 24 bits make 120 bits, rounded up to four 32-bit words or 16 bytes a row;
    // three such rows need 48 bytes. The padding of the last row counts too.
    const std::size_t needed = header.rowBytes * static_cast<std::size_t>(header.height);
    const std::size_t present = file.size() - header.pixelOffset;
    if (present < needed)
        return "pixel data is truncated: " + std::to_string(needed) + " bytes needed from offset " +
               offset + ", " + std::to_string(present) + " present";
    return {};
}

} // namespace

// Each test reads only bytes that the ones before it have shown to exist. A failure up to the
// field checks leaves header as it was passed in; a later one can leave it partly filled, so use
// it only when the result is empty.
std::string ParseBmpHeader(std::span<const std::uint8_t> file, BmpHeader& header) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return "not a Windows bitmap (no \"BM\" signature)";
    // The four bytes beyond the file header hold the size of the header that follows, read next.
    if (file.size() < kFileHeaderBytes + 4)
        return "file header is truncated";
    const std::uint32_t headerBytes = Le32(file, kFileHeaderBytes);
    if (!IsKnownHeaderSize(headerBytes))
        return "unsupported bitmap header size " + std::to_string(headerBytes);
    if (file.size() - kFileHeaderBytes < headerBytes)
        return "bitmap header is truncated";

    const StatedFields stated = ReadStatedFields(file, headerBytes);
    // The first failure is the one reported. CheckSize comes last and uses the compression to
    // refuse top-down RLE.
    for (auto check : {CheckPlanes, CheckDepth, CheckCompression, CheckSize}) {
        if (std::string error = check(stated); !error.empty())
            return error;
    }
    // The checks have bounded these values, so narrowing to int loses nothing.
    header.width = static_cast<int>(stated.width);
    header.height = static_cast<int>(stated.height < 0 ? -stated.height : stated.height);
    header.topDown = stated.height < 0;
    header.bitsPerPixel = static_cast<int>(stated.bitsPerPixel);
    header.compression = static_cast<BmpCompression>(stated.compression);

    // Filled in by ReadMasks and used by CheckPixelData as the lowest offset at which pixels may
    // start.
    std::size_t headersEnd = 0;
    if (std::string error = ReadMasks(file, stated, header, headersEnd); !error.empty())
        return error;
    if (std::string error = ReadPalette(file, stated, header); !error.empty())
        return error;
    return CheckPixelData(file, stated, headersEnd, header);
}
