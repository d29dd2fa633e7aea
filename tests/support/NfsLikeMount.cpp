#include "NfsLikeMount.h"

#include "WaitUntil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ChildLaunch FileSystemLaunch(const std::filesystem::path& backing,
                             const std::filesystem::path& mountPoint, NfsLocks locks) {
    std::filesystem::create_directories(mountPoint);
    ChildLaunch launch;
    launch.argv = {VESTREL_NFS_LIKE_FS};
    if (locks == NfsLocks::None)
        launch.argv.emplace_back("--no-locks");
    launch.argv.push_back(backing.string());
    launch.argv.push_back(mountPoint.string());
    launch.output = ChildStream::Discarded;
    return launch;
}

// A mount point lies on another device than the folder that holds it.
bool IsMounted(const std::filesystem::path& mountPoint) {
    struct stat point {};
    struct stat parent {};
    return stat(mountPoint.c_str(), &point) == 0 &&
           stat(mountPoint.parent_path().c_str(), &parent) == 0 && point.st_dev != parent.st_dev;
}

} // namespace

NfsLikeMount::NfsLikeMount(const std::filesystem::path& backing,
                           const std::filesystem::path& mountPoint, NfsLocks locks)
    : m_mountPoint(mountPoint), m_fileSystem(FileSystemLaunch(backing, mountPoint, locks)) {
    const bool mounted =
        WaitUntil([&] { return IsMounted(m_mountPoint) || m_fileSystem.Poll().has_value(); });
    if (!mounted || !IsMounted(m_mountPoint))
        throw std::runtime_error("vestrel_nfs_like_fs did not mount " + m_mountPoint.string());
}

NfsLikeMount::~NfsLikeMount() {
    // A lazy unmount lets go even while a program that the test left behind still has a file
    // open there; the file system then ends by itself.
    ChildLaunch unmount;
    unmount.argv = {"fusermount3", "-u", "-z", m_mountPoint.string()};
    try {
        ChildProcess(unmount).Wait();
    } catch (const std::exception&) {
        // Not there to run: the file system's own end below still reaps it.
    }
    if (!m_fileSystem.WaitForExit(std::chrono::seconds(10)))
        m_fileSystem.Kill();
}

std::optional<std::string> NfsLikeMount::WhyUnavailable() {
    const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0)
        return std::string("/dev/fuse cannot be opened (") + std::strerror(errno) +
               "): FUSE mounts need it, as root or with its rights";
    close(device);
    return std::nullopt;
}
