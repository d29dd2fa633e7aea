#include "GridFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Polls rather than blocks so that the wait has an end; a reader holds the lock only for one
// short read, so a few milliseconds between tries cost nothing.
constexpr std::chrono::milliseconds kLockPoll{2};

class OpenFile {
public:
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }

    int descriptor() const { return m_descriptor; }

    // Closing also gives up the lock; a failed close may mean the data never reached the disk.
    bool close() {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

std::string describeErrno(const std::string& path, const char* what) {
    return "cannot " + std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A file system that keeps no locks (NFS without its lock service) counts as locked: the
// viewer reads without a lock there too, and refusing would leave every press without words.
bool lockWithin(int descriptor, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

bool readAll(int descriptor, std::string& content) {
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t count = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
}

bool replaceContent(int descriptor, std::string_view content) {
    if (::ftruncate(descriptor, 0) != 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t count = ::pwrite(descriptor, content.data() + done, content.size() - done,
                                       static_cast<off_t>(done));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Opens the grid file without truncating it; says whether this call made it.
int openGridFile(const std::string& path, bool& created) {
    created = false;
    int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) {
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = descriptor >= 0;
        if (descriptor < 0 && errno == EEXIST) {
            descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        }
    }
    return descriptor;
}

} // namespace

void GridFileWriter::write(const std::string& path, std::string_view content) const {
    // No O_TRUNC: the old grid must survive until the lock is ours.
    bool created = false;
    OpenFile file(openGridFile(path, created));
    if (file.descriptor() < 0) {
        throw GridFileError(describeErrno(path, "open"));
    }
    if (!lockWithin(file.descriptor(), m_lockWait)) {
        const std::string failure = errno == EWOULDBLOCK
                                        ? path + " is held by another program; gave up after " +
                                              std::to_string(m_lockWait.count()) +
                                              " ms and left it as it was"
                                        : describeErrno(path, "lock");
        if (created) {
            ::unlink(path.c_str());
        }
        throw GridFileError(failure);
    }
    // Keep the old grid so that a failed write (a full disk) can put it back before anyone
    // else gets the lock.
    std::string old;
    if (!readAll(file.descriptor(), old)) {
        throw GridFileError(describeErrno(path, "read"));
    }
    if (!replaceContent(file.descriptor(), content)) {
        const std::string failure = describeErrno(path, "write");
        // A file this run made goes again, so that the folder is as it was.
        if (created) {
            ::unlink(path.c_str());
            throw GridFileError(failure + "; no grid file was left");
        }
        const bool restored = replaceContent(file.descriptor(), old);
        throw GridFileError(failure + (restored ? "; the old grid was put back"
                                                : "; the old grid could not be put back"));
    }
    if (!file.close()) {
        throw GridFileError(describeErrno(path, "close"));
    }
}
