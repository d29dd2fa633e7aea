/*
 * Forks a child that takes an exclusive flock on a file and keeps it until the parent lets go. The
 * child reports L or E through one pipe, and the constructor blocks on that byte; closing the
 * write end of the other pipe later ends the child, and the lock with it.
 */
#include "LockHolder.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

LockHolder::LockHolder(const std::filesystem::path& file) {
    int ready[2];
    int releasePipe[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(releasePipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string path = file.string();
    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    // The child has to close its own copy of the release pipe's write end, or its read would never
    // see end of file.
    if (m_pid == 0) {
        ::close(ready[0]);
        ::close(releasePipe[1]);
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const char locked = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0 ? 'L' : 'E';
        if (::write(ready[1], &locked, 1) != 1) {
            ::_exit(1);
        }
        // Hold the lock until the parent closes its end of the release pipe.
        char ignored = 0;
        while (::read(releasePipe[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(releasePipe[0]);
    m_releaseWrite = releasePipe[1];
    char answer = 0;
    const ssize_t count = ::read(ready[0], &answer, 1);
    ::close(ready[0]);
    if (count != 1 || answer != 'L') {
        release();
        throw std::runtime_error("the other process could not lock " + path);
    }
}

LockHolder::~LockHolder() {
    release();
}

void LockHolder::release() {
    if (m_pid <= 0) {
        return;
    }
    ::close(m_releaseWrite);
    ::waitpid(m_pid, nullptr, 0);
    // Makes a second call, such as the destructor's, do nothing.
    m_pid = -1;
}
