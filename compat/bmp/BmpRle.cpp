/*
 * Expands a run-length encoded stream into palette colours, written straight into the image. A
 * loop reads two-byte codes, and each either repeats a value, copies literal indexes or moves the
 * position. All reading goes through one bounds-checked function and all writing through another
 * that drops pixels beyond the line's end, so the handling of single codes needs no such tests.
 */
#include "BmpRle.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;
const char* const kTruncated = "RLE data ends before the end of the bitmap";

// In RLE4 a byte holds two pixels, high nibble first.
std::uint8_t Nibble(std::uint8_t byte, unsigned position) {
    return static_cast<std::uint8_t>(position % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

class RleDecoder {
public:
    RleDecoder(const BmpHeader& header, std::span<const std::uint8_t> stream, PixelImage& image)
        : m_header(header), m_stream(stream), m_image(image),
          m_fourBits(header.compression == BmpCompression::Rle4) {}

    // Moving past the last row ends the bitmap as its end code does.
    std::string decode() {
        while (m_row < m_header.height) {
            const std::uint8_t* code = take(2);
            if (code == nullptr)
                return kTruncated;
            // A non-zero first byte is a run length; zero makes the second byte a command or a
            // literal count.
            if (code[0] > 0) {
                putRun(code[0], code[1]);
                continue;
            }
            switch (code[1]) {
            case kEndOfLine:
                m_x = 0;
                ++m_row;
                break;
            case kEndOfBitmap:
                return {};
            case kDelta: {
                const std::uint8_t* offset = take(2);
                if (offset == nullptr)
                    return kTruncated;
                m_x = std::min(m_x + offset[0], m_header.width);
                // This may pass the last row; the loop condition then ends decoding before
                // anything is written there.
                m_row += offset[1];
                break;
            }
            // Values from 3 to 255 count the literal pixels that follow.
            default:
                if (!putAbsolute(code[1]))
                    return kTruncated;
                break;
            }
        }
        return {};
    }

private:
    // m_at never exceeds the stream's size, so the subtraction cannot wrap. A failed take consumes
    // nothing.
    const std::uint8_t* take(std::size_t count) {
        if (m_stream.size() - m_at < count)
            return nullptr;
        const std::uint8_t* bytes = m_stream.data() + m_at;
        m_at += count;
        return bytes;
    }

    // In RLE4 the two nibbles alternate: count 5 with value 0x3A gives 3, A, 3, A, 3.
    void putRun(unsigned count, std::uint8_t value) {
        for (unsigned i = 0; i < count; ++i)
            put(m_fourBits ? Nibble(value, i) : value);
    }

    bool putAbsolute(unsigned count) {
        // Five RLE4 pixels fill three bytes, so four are taken with the padding.
        const std::size_t bytes = m_fourBits ? (count + 1) / 2 : count;
        // Absolute runs are padded to a whole 16-bit word.
        const std::uint8_t* data = take(bytes + bytes % 2);
        if (data == nullptr)
            return false;
        for (unsigned i = 0; i < count; ++i)
            put(m_fourBits ? Nibble(data[i / 2], i) : data[i]);
        return true;
    }

    // The position stops at the line's end, so a long stream cannot run it out of range.
    void put(std::uint8_t index) {
        if (m_x >= m_header.width)
            return;
        // Row 0 of the stream is the bottom row of the image.
        m_image.at(m_x, m_header.height - 1 - m_row) = m_header.palette[index];
        ++m_x;
    }

    const BmpHeader& m_header;
    std::span<const std::uint8_t> m_stream;
    PixelImage& m_image;
    bool m_fourBits;
    std::size_t m_at = 0;
    int m_x = 0;
    int m_row = 0;
};

} // namespace

std::string DecodeBmpRle(const BmpHeader& header, std::span<const std::uint8_t> stream,
                         PixelImage& image) {
    return RleDecoder(header, stream, image).decode();
}
