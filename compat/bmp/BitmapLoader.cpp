#include "BitmapLoader.h"

#include "BmpHeader.h"
#include "BmpPixelRows.h"
#include "BmpRle.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// Reads a whole regular file of at most kMaxBitmapFileBytes, or gives why it cannot.
std::string ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // O_NONBLOCK keeps a FIFO under a picture's name from stalling the board until someone writes
    // to it; reads of a regular file ignore the flag.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return errno == ENOENT ? "not found" : ErrnoText();
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return ErrnoText();
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > kMaxBitmapFileBytes)
        return "file too large (" + std::to_string(size) + " bytes; the limit is " +
               std::to_string(kMaxBitmapFileBytes) + ")";
    bytes.resize(size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ErrnoText();
        if (got == 0)
            break; // the file shrank since fstat: decode what it holds now
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return {};
}

BitmapLoadResult Failure(std::string error) {
    return {std::nullopt, 0, std::move(error)};
}

} // namespace

BitmapLoadResult DecodeBitmap(std::span<const std::uint8_t> file) {
    try {
        BmpHeader header;
        if (std::string error = ParseBmpHeader(file, header); !error.empty())
            return Failure(std::move(error));
        const bool rle = header.compression == BmpCompression::Rle8 ||
                         header.compression == BmpCompression::Rle4;
        // Pixels an RLE stream skips show the first palette colour, as they would in the
        // platform's bitmap, whose bits start out as zero.
        PixelImage image(header.width, header.height, rle ? header.palette[0] : 0xFF000000u);
        if (rle) {
            std::string error = DecodeBmpRle(header, file.subspan(header.pixelOffset), image);
            if (!error.empty())
                return Failure(std::move(error));
        } else {
            DecodeBmpRows(header, file, image);
        }
        return {std::move(image), header.bitsPerPixel, {}};
    } catch (const std::bad_alloc&) {
        return Failure("out of memory");
    }
}

BitmapLoadResult LoadBitmapFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        if (std::string error = ReadWholeFile(path, bytes); !error.empty())
            return Failure(std::move(error));
    } catch (const std::bad_alloc&) {
        return Failure("out of memory");
    }
    return DecodeBitmap(bytes);
}
