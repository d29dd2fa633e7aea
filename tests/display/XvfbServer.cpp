#include "XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// Xvfb writes its display number to the descriptor once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error("Xvfb did not start");
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            throw std::runtime_error("Xvfb ended before it was ready");
        if (n < 0 && errno != EINTR)
            throw std::runtime_error("cannot read from Xvfb");
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

XvfbServer::XvfbServer(int width, int height) {
    std::string folder = (std::filesystem::temp_directory_path() / "vestrel-xvfb-XXXXXX");
    if (mkdtemp(folder.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for the framebuffer");
    m_framebufferFolder = folder;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    ChildLaunch launch;
    launch.argv = {
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-nolisten", "tcp",        "-noreset",
        "-nocursor", "-fbdir",     folder,
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24"};
    launch.passedFd = fds[1];
    launch.output = ChildStream::Discarded;
    launch.errors = ChildStream::Discarded;
    m_process = std::make_unique<ChildProcess>(launch);
    close(fds[1]);
    try {
        // Appended, not ":" + ...: GCC 12 at -O3 warns (-Wrestrict) of an overlap there is not.
        m_displayName = ":";
        m_displayName += ReadDisplayNumber(fds[0]);
    } catch (...) {
        close(fds[0]);
        throw;
    }
    close(fds[0]);
    m_framebuffer = std::make_unique<XwdFramebuffer>(m_framebufferFolder / "Xvfb_screen0");
}

XvfbServer::~XvfbServer() {
    m_framebuffer.reset();
    m_process.reset();
    std::filesystem::remove_all(m_framebufferFolder);
}
