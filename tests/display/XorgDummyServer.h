#pragma once

#include "DisplayAddress.h"
#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A monitor as RandR lays it out on the X screen, in the screen's pixels.
struct TestMonitor {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool primary = false;
};

// Xorg with the dummy video driver: a real X server whose screen RandR can divide into monitors
// (`xrandr --setmonitor`), as no virtual framebuffer server's can. It has no screen file, so a
// test reads windows from it, not pixels. Xorg runs only as root.
class XorgDummyServer {
public:
    // A screen of the size, its files (configuration, log) in the folder.
    XorgDummyServer(int width, int height, const std::filesystem::path& folder);
    ~XorgDummyServer();
    XorgDummyServer(const XorgDummyServer&) = delete;
    XorgDummyServer& operator=(const XorgDummyServer&) = delete;

    DisplayAddress Address() const { return {m_displayName}; }
    // Lays the monitors out in place of those laid out before; set once the call returns. The
    // primary takes the dummy's output, which is RandR's primary output, so that RandR's own
    // monitor for it goes and programs that take the primary output's monitor (Qt) take it.
    void LayOutMonitors(const std::vector<TestMonitor>& monitors);

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_displayName;
    std::vector<std::string> m_monitorNames;
};
