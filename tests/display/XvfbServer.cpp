/*
 * Runs Xvfb with its screen in a file inside a fresh temporary folder and maps that file for
 * Capture.
 */
#include "XvfbServer.h"

#include "XServerStart.h"

#include <cstdlib>
#include <stdexcept>

XvfbServer::XvfbServer(int width, int height) : m_width(width), m_height(height) {
    std::string folder = (std::filesystem::temp_directory_path() / "vestrel-xvfb-XXXXXX");
    // Replaces the six X's in place, so the string holds the real folder name from here on.
    if (mkdtemp(folder.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for the framebuffer");
    m_framebufferFolder = folder;
    ChildLaunch launch;
    launch.argv = {"Xvfb",      "-nolisten",
                   "tcp",       "-noreset",
                   "-nocursor", "-fbdir",
                   folder,      "-screen",
                   "0",         std::to_string(width) + "x" + std::to_string(height) + "x24"};
    launch.output = ChildStream::Discarded;
    launch.errors = ChildStream::Discarded;
    m_displayName = StartXServer(launch, "Xvfb", m_process);
    // Mapped only after the server is ready, since Xvfb creates this file itself.
    m_framebuffer = std::make_unique<XwdFramebuffer>(m_framebufferFolder / "Xvfb_screen0");
}

XvfbServer::~XvfbServer() {
    // Members are destroyed after this body, so the mapping and the process are released by hand
    // before their folder goes.
    m_framebuffer.reset();
    m_process.reset();
    std::filesystem::remove_all(m_framebufferFolder);
}
