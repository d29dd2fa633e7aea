#pragma once

#include "DisplayAddress.h"
#include "XwdFramebuffer.h"
#include "support/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>

// An X server of the test's own: Xvfb on a display number it picks itself (so that parallel
// test programs never collide), reachable only through its local socket, with its screen in a
// file the tests read and no pointer drawn over the pixels they judge.
class XvfbServer {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // A screen of the default size, or of the size given.
    explicit XvfbServer(int width = kScreenWidth, int height = kScreenHeight);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    DisplayAddress Address() const { return {m_displayName}; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    ScreenImage Capture(int left, int top, int width, int height) const {
        return m_framebuffer->Capture(left, top, width, height);
    }

private:
    std::filesystem::path m_framebufferFolder;
    std::unique_ptr<ChildProcess> m_process;
    std::string m_displayName;
    int m_width;
    int m_height;
    std::unique_ptr<XwdFramebuffer> m_framebuffer;
};
