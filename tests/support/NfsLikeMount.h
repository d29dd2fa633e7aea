#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <optional>
#include <string>

// How the locks of a mounted NFS-like folder behave.
enum class NfsLocks {
    // As Linux's NFS client with a lock service: an exclusive lock needs a descriptor open for
    // writing and fails with EBADF on a read-only one.
    ReadOnlyRefusesExclusive,
    // As NFS without one: every lock fails with ENOLCK.
    None,
};

// A folder mounted through vestrel_nfs_like_fs, a FUSE pass-through whose locks behave as NFS's
// do, so that a test can run where users with network homes keep their board folder. Unmounted
// when the object goes.
class NfsLikeMount {
public:
    // Mounts `backing` at `mountPoint` (made if missing) and waits until the mount is there;
    // throws with the reason when it cannot be had.
    NfsLikeMount(const std::filesystem::path& backing, const std::filesystem::path& mountPoint,
                 NfsLocks locks);
    ~NfsLikeMount();
    NfsLikeMount(const NfsLikeMount&) = delete;
    NfsLikeMount& operator=(const NfsLikeMount&) = delete;

    const std::filesystem::path& Path() const { return m_mountPoint; }

    // Why no such folder can be mounted here (no FUSE device, or no right to use it), or none
    // when it can: for a test to skip with the reason.
    static std::optional<std::string> WhyUnavailable();

private:
    std::filesystem::path m_mountPoint;
    ChildProcess m_fileSystem;
};
