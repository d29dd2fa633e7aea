/*
 * Maps an XWD file read-only and copies rectangles of it out as 0xRRGGBB pixels. The constructor
 * reads the header once, works out where the pixels start and how they are ordered, and refuses
 * layouts that Capture could not read. Capture then relies on those stored values and checks only
 * its rectangle. The mapping is shared, so each call reads the pixels as they stand at that
 * moment, and it lasts until the destructor.
 */
#include "XwdFramebuffer.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fields of the XWD header, 32-bit words in the order the format gives them.
enum XwdField : std::size_t {
    kHeaderSize = 0,
    kFileVersion = 1,
    kPixmapFormat = 2,
    kPixmapDepth = 3,
    kPixmapWidth = 4,
    kPixmapHeight = 5,
    // The numbers are word positions, with gaps where the header has fields that are not read
    // here.
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColourCount = 19,
    kFieldCount = 25,
};
constexpr std::uint32_t kXwdVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::size_t kXwdColourSize = 12;

} // namespace

XwdFramebuffer::XwdFramebuffer(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the framebuffer " + file.string());
    struct stat info {};
    fstat(fd, &info);
    m_size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file takes the same failure path.
    void* map = m_size > 0 ? mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    // The mapping outlives the descriptor, so it can be closed before the result is checked.
    close(fd);
    if (map == MAP_FAILED)
        throw std::runtime_error("cannot map the framebuffer " + file.string());
    m_data = static_cast<const std::uint8_t*>(map);
    // 25 words of 4 bytes: the file needs 100 bytes before any field may be read. A constructor
    // that throws runs no destructor, hence the munmap here and below.
    if (m_size < kFieldCount * 4) {
        munmap(map, m_size);
        throw std::runtime_error("the framebuffer file is too short");
    }

    // The header's byte order is the writer's: the version field tells which it is.
    const bool bigEndianHeader = m_data[4 * kFileVersion + 3] == kXwdVersion;
    // Assembles the word byte by byte, so the host's own order does not matter. Version 7 is
    // stored as 00 00 00 07 in a big-endian header and as 07 00 00 00 in a little-endian one.
    auto field = [&](std::size_t index) {
        const std::uint8_t* p = m_data + 4 * index;
        return bigEndianHeader ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                     std::uint32_t(p[2]) << 8 | p[3]
                               : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[1]) << 8 | p[0];
    };
    m_width = static_cast<int>(field(kPixmapWidth));
    m_height = static_cast<int>(field(kPixmapHeight));
    m_bytesPerLine = field(kBytesPerLine);
    // The pixels' byte order has its own field and need not be the header's.
    m_lsbFirst = field(kByteOrder) == 0;
    // The colour table lies between header and pixels: a 160-byte header with 256 colours puts the
    // first pixel at 160 + 256 * 12 = 3232.
    m_pixelOffset = field(kHeaderSize) + field(kColourCount) * kXwdColourSize;
    const bool understood = field(kFileVersion) == kXwdVersion &&
                            field(kPixmapFormat) == kZPixmap && field(kPixmapDepth) == 24 &&
                            field(kBitsPerPixel) == 32 && field(kRedMask) == 0xFF0000 &&
                            field(kGreenMask) == 0xFF00 && field(kBlueMask) == 0xFF &&
                            m_pixelOffset + m_bytesPerLine * std::size_t(m_height) <= m_size;
    if (!understood) {
        munmap(map, m_size);
        throw std::runtime_error("the framebuffer is not a 24-bit XWD image");
    }
}

XwdFramebuffer::~XwdFramebuffer() {
    munmap(const_cast<std::uint8_t*>(m_data), m_size);
}

ScreenImage XwdFramebuffer::Capture(int left, int top, int width, int height) const {
    // Right and bottom edges are exclusive, so the whole screen is allowed, and a zero width or
    // height gives no pixels.
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > m_width ||
        top + height > m_height)
        throw std::out_of_range("the rectangle lies outside the screen");
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = top; y < top + height; ++y) {
        // Rows are stepped by the header's line length, which may include padding beyond width *
        // 4.
        const std::uint8_t* row = m_data + m_pixelOffset + std::size_t(y) * m_bytesPerLine;
        for (int x = left; x < left + width; ++x) {
            const std::uint8_t* p = row + 4 * std::size_t(x);
            // The unused fourth byte is dropped: 0x20C060 lies as 60 C0 20 and a spare byte when
            // the lowest comes first, else as a spare byte and 20 C0 60.
            pixels.push_back(m_lsbFirst
                                 ? std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]
                                 : std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
        }
    }
    return ScreenImage(left, top, width, height, std::move(pixels));
}
