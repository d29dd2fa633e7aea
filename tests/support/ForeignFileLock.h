#pragma once

#include <string>
#include <sys/types.h>

// Another process holding a file under its exclusive lock, as the generator does while it writes
// the grid file and the viewer while it reads it. The util-linux flock command takes the lock and
// says so; the constructor returns only once it has, and the destructor lets it go and waits for
// the process to end.
class ForeignFileLock {
public:
    explicit ForeignFileLock(const std::string& path);
    ~ForeignFileLock();
    ForeignFileLock(const ForeignFileLock&) = delete;
    ForeignFileLock& operator=(const ForeignFileLock&) = delete;

private:
    pid_t m_pid = -1;
    int m_releaseFd = -1;
};
