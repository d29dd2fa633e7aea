// vestrel_process_probe hold-lock FILE | try-lock FILE | hold-event NAME
//
// hold-lock and hold-event take the exclusive lock or create the named event, write one byte
// to standard output when they hold it, and keep it until standard input reaches its end.
// try-lock reports through its exit code whether the lock was free.
#include "CreateEvent.h"
#include "ProbeExit.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void ReportReady() {
    if (write(STDOUT_FILENO, &kProbeReady, 1) != 1)
        _exit(kProbeFailed);
}

void WaitForRelease() {
    char byte = 0;
    ssize_t received = 0;
    do {
        received = read(STDIN_FILENO, &byte, 1);
    } while (received > 0 || (received < 0 && errno == EINTR));
}

int LockFile(const char* path, bool hold) {
    // Open for writing, as a writer is: NFS grants an exclusive lock on no other descriptor.
    const int fd = open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return kProbeFailed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? kProbeLockBusy : kProbeFailed;
    if (hold) {
        ReportReady();
        WaitForRelease();
    }
    return kProbeDone;
}

int HoldEvent(const char* name) {
    if (CreateEventA(nullptr, TRUE, FALSE, name) == nullptr)
        return kProbeFailed;
    ReportReady();
    WaitForRelease();
    return kProbeDone;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return kProbeBadUsage;
    if (std::strcmp(argv[1], "hold-lock") == 0)
        return LockFile(argv[2], true);
    if (std::strcmp(argv[1], "try-lock") == 0)
        return LockFile(argv[2], false);
    if (std::strcmp(argv[1], "hold-event") == 0)
        return HoldEvent(argv[2]);
    return kProbeBadUsage;
}
