// A pass-through file system whose locks behave as a network file system's do, so that the
// tests can put a board folder where users with network homes have theirs. Linux's NFS client
// emulates flock with byte-range locks: an exclusive lock needs a descriptor open for writing
// and fails with EBADF on a read-only one, and where the server runs no lock service every lock
// fails with ENOLCK.
//
//   vestrel_nfs_like_fs [--no-locks] BACKING_FOLDER MOUNT_POINT
//
// It stays in the foreground until the mount point is unmounted.
#define FUSE_USE_VERSION 35

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    int backing = -1;
    bool locks = true;
};

Options g_options;

// Paths arrive from the mount's root ("/name"); the backing folder's descriptor resolves them.
std::string Relative(const char* path) {
    return path[1] == '\0' ? std::string(".") : std::string(path + 1);
}

int Failure() {
    return -errno;
}

int GetAttributes(const char* path, struct stat* status, fuse_file_info* file) {
    const int result = file != nullptr ? fstat(static_cast<int>(file->fh), status)
                                       : fstatat(g_options.backing, Relative(path).c_str(), status,
                                                 AT_SYMLINK_NOFOLLOW);
    return result == 0 ? 0 : Failure();
}

int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    const int fd = openat(g_options.backing, Relative(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return Failure();
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        close(fd);
        return Failure();
    }
    while (const dirent* entry = readdir(folder))
        fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    closedir(folder);
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    const int fd = openat(g_options.backing, Relative(path).c_str(), file->flags);
    if (fd < 0)
        return Failure();
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    const int fd = openat(g_options.backing, Relative(path).c_str(), file->flags | O_CREAT, mode);
    if (fd < 0)
        return Failure();
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t count = pread(static_cast<int>(file->fh), buffer, size, offset);
    return count < 0 ? Failure() : static_cast<int>(count);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t count = pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return count < 0 ? Failure() : static_cast<int>(count);
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    const int result =
        file != nullptr
            ? ftruncate(static_cast<int>(file->fh), size)
            : truncate((std::string("/proc/self/fd/") + std::to_string(g_options.backing) + path)
                           .c_str(),
                       size);
    return result == 0 ? 0 : Failure();
}

int Release(const char*, fuse_file_info* file) {
    close(static_cast<int>(file->fh));
    return 0;
}

int Unlink(const char* path) {
    return unlinkat(g_options.backing, Relative(path).c_str(), 0) == 0 ? 0 : Failure();
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if (flags != 0)
        return -EINVAL;
    return renameat(g_options.backing, Relative(from).c_str(), g_options.backing,
                    Relative(to).c_str()) == 0
               ? 0
               : Failure();
}

int Lock(const char*, fuse_file_info* file, int operation) {
    if (!g_options.locks)
        return -ENOLCK;
    const int fd = static_cast<int>(file->fh);
    const bool exclusive = (operation & LOCK_EX) != 0;
    if (exclusive && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        return -EBADF;
    // Every open through the mount has a descriptor of its own in the backing folder, so the
    // backing file system's own locks decide between two holders.
    return flock(fd, operation) == 0 ? 0 : Failure();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-locks") == 0)
            g_options.locks = false;
        else
            positional.emplace_back(argv[i]);
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: %s [--no-locks] BACKING_FOLDER MOUNT_POINT\n", argv[0]);
        return 2;
    }
    g_options.backing = open(positional[0].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_options.backing < 0) {
        std::perror(positional[0].c_str());
        return 1;
    }

    fuse_operations operations{};
    operations.getattr = GetAttributes;
    operations.readdir = ReadFolder;
    operations.open = Open;
    operations.create = Create;
    operations.read = Read;
    operations.write = Write;
    operations.truncate = Truncate;
    operations.release = Release;
    operations.unlink = Unlink;
    operations.rename = Rename;
    operations.flock = Lock;

    // Attributes are never cached, and pages only from one open to the next, as an NFS client
    // checks a file again at each open: the tests change the backing folder behind the mount.
    std::vector<std::string> arguments = {argv[0],
                                          "-f",
                                          "-s",
                                          "-o",
                                          "fsname=nfs-like,attr_timeout=0,entry_timeout=0,"
                                          "negative_timeout=0",
                                          positional[1]};
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    return fuse_main(static_cast<int>(pointers.size()), pointers.data(), &operations, nullptr);
}
