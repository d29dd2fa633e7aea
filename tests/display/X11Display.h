#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

// One window as the X server sees it, with the properties the tests judge by. Position is in
// root coordinates.
struct XWindowState {
    std::uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool mapped = false; // map state: viewable or unviewable, not unmapped
    bool overrideRedirect = false;
    std::string name;        // WM_NAME, else _NET_WM_NAME
    std::string role;        // WM_WINDOW_ROLE
    std::string messageText; // _VESTREL_MESSAGE_TEXT, which message boxes carry
    std::uint32_t transientFor = 0;
    std::uint32_t pid = 0; // _NET_WM_PID
};

// A connection of the test's own to the X server, to look at windows and the focus.
class X11Display {
public:
    explicit X11Display(const std::string& displayName);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    std::uint32_t Root() const { return m_root; }
    // The children of a window, topmost first, as the stacking order has them.
    std::vector<XWindowState> Children(std::uint32_t parent);
    std::vector<XWindowState> TopLevelWindows() { return Children(m_root); }
    // The window that holds the keyboard focus (the root or 0 when none does).
    std::uint32_t InputFocus();
    bool HasProperty(std::uint32_t window, const char* name);

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_atomName = 0;
    std::uint32_t m_atomNetName = 0;
    std::uint32_t m_atomRole = 0;
    std::uint32_t m_atomMessageText = 0;
    std::uint32_t m_atomTransientFor = 0;
    std::uint32_t m_atomPid = 0;
    std::uint32_t Atom(const char* name);
};
