#include "CreateEvent.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The name is a Unix socket address in the abstract namespace: the kernel drops it together with
// the last descriptor, so it cannot outlive the process and never appears in a file system. The
// user id in it keeps events of different users apart, as plain event names are per session on
// the original platform.
std::string AbstractAddressOf(LPCSTR lpName) {
    std::string address(1, '\0');
    address += "vestrel-event-" + std::to_string(getuid()) + "-" + lpName;
    return address;
}

// Offset by one, so that descriptor 0 does not turn into the null handle that reports failure.
HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1);
}

} // namespace

// Security attributes, reset mode and initial state do not matter to an event that is never
// waited on or signalled.
HANDLE CreateEventA(void* /*lpEventAttributes*/, BOOL /*bManualReset*/, BOOL /*bInitialState*/,
                    LPCSTR lpName) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (lpName == nullptr)
        return HandleOf(fd);
    const std::string address = AbstractAddressOf(lpName);
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    if (address.size() > sizeof socketAddress.sun_path) {
        close(fd);
        return nullptr;
    }
    std::memcpy(socketAddress.sun_path, address.data(), address.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
    // A name in use belongs to a running copy: its event exists, and ours is then only a handle.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) != 0 &&
        errno != EADDRINUSE) {
        close(fd);
        return nullptr;
    }
    return HandleOf(fd);
}
