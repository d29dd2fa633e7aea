#pragma once

#include "ScreenImage.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

// The screen as Xvfb draws it: its framebuffer file (-fbdir), an XWD image that the server
// updates in place. Unlike GetImage on the root window, which leaves the contents of some
// windows (popup menus, dialogs) undefined, this is exactly what a person would see.
class XwdFramebuffer {
public:
    explicit XwdFramebuffer(const std::filesystem::path& file);
    ~XwdFramebuffer();
    XwdFramebuffer(const XwdFramebuffer&) = delete;
    XwdFramebuffer& operator=(const XwdFramebuffer&) = delete;

    ScreenImage Capture(int left, int top, int width, int height) const;

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pixelOffset = 0;
    std::size_t m_bytesPerLine = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_lsbFirst = true;
};
