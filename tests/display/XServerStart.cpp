#include "XServerStart.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Xorg loads its driver modules first; on a busy machine with two cores that takes seconds.
constexpr auto kStartLimit = std::chrono::seconds(30);

// The server writes its display number to the descriptor once it accepts connections.
std::string ReadDisplayNumber(int fd, const std::string& server) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error(server + " did not start");
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            throw std::runtime_error(server + " ended before it was ready");
        if (n < 0 && errno != EINTR)
            throw std::runtime_error("cannot read from " + server);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

std::string StartXServer(ChildLaunch launch, const std::string& server,
                         std::unique_ptr<ChildProcess>& process) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    launch.argv.insert(launch.argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    launch.passedFd = fds[1];
    process = std::make_unique<ChildProcess>(launch);
    close(fds[1]);
    // Appended, not ":" + ...: GCC 12 at -O3 warns (-Wrestrict) of an overlap there is not.
    std::string name = ":";
    try {
        name += ReadDisplayNumber(fds[0], server);
    } catch (...) {
        close(fds[0]);
        throw;
    }
    close(fds[0]);
    return name;
}
