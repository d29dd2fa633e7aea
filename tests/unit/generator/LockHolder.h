#pragma once

#include <filesystem>
#include <sys/types.h>

// Another process that holds the exclusive lock on a file, the way the viewer does while it
// reads the grid file. The constructor returns once the lock is held; release() or the
// destructor lets it go and waits for the process to end.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file);
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder();

    void release();

private:
    pid_t m_pid = -1;
    int m_releaseWrite = -1;
};
