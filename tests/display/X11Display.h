#pragma once

#include "DisplayAddress.h"
#include "ScreenImage.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

// The window manager's frame around a client, in pixels on each side (_NET_FRAME_EXTENTS, or the
// frame window's where the manager publishes none); all zero where none has framed it.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

// One window as the X server sees it, with the properties the tests judge by. Position is in
// root coordinates.
struct XWindowState {
    std::uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool mapped = false;   // map state: viewable or unviewable, not unmapped
    bool viewable = false; // mapped with all its ancestors: a frame the window manager mapped
    bool overrideRedirect = false;
    std::string name;        // _NET_WM_NAME (UTF-8), else WM_NAME
    std::string role;        // WM_WINDOW_ROLE
    std::string messageText; // _VESTREL_MESSAGE_TEXT, which message boxes carry
    std::uint32_t transientFor = 0;
    std::uint32_t pid = 0;    // _NET_WM_PID
    bool skipTaskbar = false; // _NET_WM_STATE holds _NET_WM_STATE_SKIP_TASKBAR
    bool skipPager = false;   // and _NET_WM_STATE_SKIP_PAGER
    FrameExtents frame{};
};

struct Rectangle {
    double left, top, width, height;
    double CentreX() const { return left + width / 2; }
    double CentreY() const { return top + height / 2; }
};

// A rectangle of the root window in its pixels.
struct XRectangleArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window with the frame its window manager gave it, as a person sees it.
Rectangle OuterRectangle(const XWindowState& w);

// A connection of the test's own to the X server, to look at windows and the focus.
class X11Display {
public:
    explicit X11Display(const DisplayAddress& address);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    std::uint32_t Root() const { return m_root; }
    // The children of a window, topmost first, as the stacking order has them.
    std::vector<XWindowState> Children(std::uint32_t parent);
    // The children of each of many windows, asked for together.
    std::vector<std::vector<XWindowState>> ChildrenOf(const std::vector<std::uint32_t>& parents);
    std::vector<XWindowState> TopLevelWindows() { return Children(m_root); }
    // The window that holds the keyboard focus (the root or 0 when none does).
    std::uint32_t InputFocus();
    bool HasProperty(std::uint32_t window, const char* name);
    // A text property of a window, such as _NET_WM_VISIBLE_NAME; empty when it has none.
    std::string TextProperty(std::uint32_t window, const char* name);
    // Replaces a text property of the root window, as xrdb does RESOURCE_MANAGER; it is set once
    // the call returns.
    void SetRootText(const char* name, const std::string& text);
    // Locks modifiers of the keyboard's state (XKB), as a lock key does, and reads the locked
    // ones back, as every client reads them with each key.
    void LockModifiers(std::uint8_t mask);
    std::uint8_t LockedModifiers();
    // The window the window manager calls active (_NET_ACTIVE_WINDOW), 0 when it names none.
    std::uint32_t ActiveWindow();
    // The windows the window manager manages (_NET_CLIENT_LIST), empty when it names none.
    std::vector<std::uint32_t> ManagedWindows();
    // The window a running EWMH window manager names as its own (_NET_SUPPORTING_WM_CHECK on the
    // root and on that window itself), 0 while there is none.
    std::uint32_t WindowManagerCheck();
    // The client that owns a selection such as _NET_WM_CM_S0, 0 when none does.
    std::uint32_t SelectionOwner(const char* selection);

    // The picture a window holds, placed at the given screen position: under a compositor every
    // window keeps its own, whatever the screen shows. None when the window is gone or its pixels
    // are not 24-bit colour.
    std::optional<ScreenImage> WindowPicture(const XWindowState& window);
    // The same for many windows in one round trip.
    std::vector<std::optional<ScreenImage>>
    WindowPictures(const std::vector<XWindowState>& windows);

    // Has the server keep every top-level window's picture off the screen, as a compositing
    // manager does, for as long as this connection lasts: WindowPicture then reads a window's
    // own picture also where another window covers it.
    void KeepWindowPictures();

    // The memory the X server holds in pixmaps for the client that made the window, in bytes,
    // as xrestop shows it (X-Resource): its own pixmaps and those its windows use as backgrounds,
    // each shared one in part. None where the server has no X-Resource extension.
    std::optional<std::uint64_t> PixmapBytesOfClient(std::uint32_t window);
    // Sends the client that made the window a ping (_NET_WM_PING), as a window manager does, and
    // waits for its answer: the client has then handled every event the server sent it before
    // the ping. False when no answer came within the limit.
    bool PingRoundTrip(std::uint32_t window, std::chrono::milliseconds limit);

    // A left click as the X server's test extension gives it, without a process per click:
    // for measurements, where starting xdotool would be most of the time measured.
    void Click(int x, int y);

    // Asks the window manager to activate a window, as a taskbar or a pager does (`wmctrl -i -a`).
    void RequestActivation(std::uint32_t window);
    // Maps a plain window of this connection's own at the given place: another program's window,
    // as far as Vestrel and the window manager can tell. It lives as long as the connection.
    std::uint32_t MapWindowOfItsOwn(const std::string& name, int x, int y);
    // The same, of a fixed size, as dialogs and tool windows are.
    std::uint32_t MapFixedSizeWindow(const std::string& name, int x, int y, int width, int height);

    // Maps a panel of this connection's own, as a desktop's taskbar is: a dock window on every
    // desktop, reserving the rectangle at the bottom of the screen (_NET_WM_STRUT_PARTIAL). It
    // lives as long as the connection.
    std::uint32_t MapDock(int x, int y, int width, int height);
    // The work area of the current desktop as the window manager publishes it (_NET_WORKAREA);
    // none where it publishes none.
    std::optional<XRectangleArea> WorkArea();

    // Asks the window manager to move a window's frame to (x, y), as a drag by its title bar ends
    // (`wmctrl -e`); with no window manager, moves the window itself, as another program could.
    void RequestMove(std::uint32_t window, int x, int y, bool windowManager);
    // Raises a window above all others, as another program may.
    void Raise(std::uint32_t window);

    // Asks the window manager to close a window, as a pager, a close box or `wmctrl -c` does.
    void RequestClose(std::uint32_t window);
    // Asks the window itself to close (WM_DELETE_WINDOW), as a window manager does in turn.
    void SendDeleteWindow(std::uint32_t window);

    // KWin 5.27 under a scaled XWayland ("legacy X11 apps: apply scaling themselves") gives a
    // frame's extents in its logical pixels, while the frame stands in the X server's: read them
    // that much larger.
    void ScaleFrameExtents(double scale) { m_frameExtentsScale = scale; }

private:
    // An unmapped top-level window of the test's own, in a plain colour.
    std::uint32_t CreatePlainWindow(int x, int y, int width, int height, std::uint32_t background);
    std::uint32_t MapOwnWindow(const std::string& name, int x, int y, int width, int height,
                               bool fixedSize);
    xcb_connection_t* m_connection = nullptr;
    double m_frameExtentsScale = 1;
    std::uint32_t m_root = 0;
    std::uint32_t m_atomName = 0;
    std::uint32_t m_atomNetName = 0;
    std::uint32_t m_atomRole = 0;
    std::uint32_t m_atomMessageText = 0;
    std::uint32_t m_atomTransientFor = 0;
    std::uint32_t m_atomPid = 0;
    std::uint32_t m_atomState = 0;
    std::uint32_t m_atomSkipTaskbar = 0;
    std::uint32_t m_atomSkipPager = 0;
    std::uint32_t m_atomFrameExtents = 0;
    std::uint32_t m_atomWmCheck = 0;
    std::uint32_t m_atomPing = 0; // _NET_WM_PING, once the first ping has been sent
    std::uint32_t m_pings = 0;    // tells each ping's answer from the ones before
    std::uint32_t Atom(const char* name);
    std::uint32_t WindowProperty(std::uint32_t window, std::uint32_t atom);
    void SendClientMessage(std::uint32_t to, std::uint32_t window, std::uint32_t type,
                           std::uint32_t eventMask, std::uint32_t data0, std::uint32_t data1,
                           std::uint32_t data2 = 0, std::uint32_t data3 = 0);
};
