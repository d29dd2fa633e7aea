#pragma once

#include "DisplayAddress.h"
#include "ScreenImage.h"
#include "X11Display.h"
#include "XorgDummyServer.h"
#include "XvfbServer.h"
#include "support/ChildProcess.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

// The desktops the display tests run on: the bare X server, the window managers Debian users
// meet on it (i3 the tiling one, which floats Vestrel's fixed-size windows), and mutter, KDE's
// KWin and sway (wlroots) as Wayland compositors that run X programs through XWayland.
enum class DesktopKind {
    BareXvfb,
    Openbox,
    Metacity,
    MutterX11,
    Xfwm4,
    Icewm,
    KWinX11,
    I3,
    MutterWayland,
    KWinWayland,
    Sway
};

inline constexpr std::array kAllDesktops = {
    DesktopKind::BareXvfb,    DesktopKind::Openbox, DesktopKind::Metacity,
    DesktopKind::MutterX11,   DesktopKind::Xfwm4,   DesktopKind::Icewm,
    DesktopKind::KWinX11,     DesktopKind::I3,      DesktopKind::MutterWayland,
    DesktopKind::KWinWayland, DesktopKind::Sway};

// Who enlarges an X program's windows on a scaled desktop. On X11 the programs do, told the
// scale by Xft.dpi. A Wayland compositor may instead show X programs a screen of its unscaled
// size and enlarge their windows itself, as GNOME does with fractional scaling on and KDE Plasma
// with its legacy X11 programs "scaled by the system".
enum class XScaling { ByThePrograms, ByTheCompositor };
inline void PrintTo(XScaling xScaling, std::ostream* os) {
    *os << (xScaling == XScaling::ByThePrograms ? "ByThePrograms" : "ByTheCompositor");
}

// The screen of a desktop that needs one of its own, in the screen's pixels: Xvfb of the size,
// or, with monitors, Xorg's dummy of the size with RandR's monitors laid out on it; on either, a
// panel along the bottom of the screen (a dock window with its strut, on every desktop) where
// the height is not 0.
struct ScreenSetup {
    int width = XvfbServer::kScreenWidth;
    int height = XvfbServer::kScreenHeight;
    std::vector<TestMonitor> monitors{};
    int panelHeight = 0;
};
// The user a desktop that refuses to run as root (sway) runs as, with the programs on it, where
// the tests run as root: nobody, whom every Debian system has. None for other desktops, and
// where the tests run as another user.
struct SessionUser {
    uid_t uid;
    gid_t gid;
};
std::optional<SessionUser> UnprivilegedSessionUser(DesktopKind kind);
// Gives a folder and all in it to the user, so that the programs on the desktop can use it.
void HandOver(const std::filesystem::path& folder, const SessionUser& user);

// "Openbox", "MutterWayland": a name fit for a test's name.
std::string NameOf(DesktopKind kind);
inline void PrintTo(DesktopKind kind, std::ostream* os) {
    *os << NameOf(kind);
}

// An X display of one kind, ready to use: its window manager (if any) runs and has taken over
// the screen. Everything it started ends with it, and with the test process should that die.
class DesktopSession {
public:
    // The folder takes the window manager's log and its runtime files; it must outlive the
    // session.
    // Scaled by more than 1, the screen is that much larger and the desktop tells its programs
    // the scale they are to take as KDE, Xfce and GNOME do: Xft.dpi in the X resources, 96 times
    // that scale. A Wayland compositor scales its monitor; where it enlarges X programs itself,
    // their X screen keeps the unscaled size and Xft.dpi stays 96. Mutter lets X programs scale
    // themselves by whole numbers only.
    DesktopSession(DesktopKind kind, const std::filesystem::path& folder, double scale = 1,
                   XScaling xScaling = XScaling::ByThePrograms);
    // An X11 desktop on a screen of the setup's, its programs told the scale.
    DesktopSession(DesktopKind kind, const std::filesystem::path& folder, const ScreenSetup& screen,
                   double scale);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    DesktopKind Kind() const { return m_kind; }
    // The scale an X program on this desktop is to take: every place and size on its X screen.
    double ProgramScale() const { return m_programScale; }
    const DisplayAddress& Address() const { return m_address; }
    X11Display& Display() { return *m_display; }
    bool HasWindowManager() const { return m_kind != DesktopKind::BareXvfb; }
    // KWin as a Wayland compositor hands XWayland the keyboard for a window it activates a moment
    // after the X focus and the activation have moved there, and with it KWin's own modifier
    // state, which replaces the server's: a modifier held through the test extension meanwhile
    // is dropped, and Shift+F10 typed then arrives as F10. A person's keys pass through KWin and
    // keep their modifiers.
    bool HandsOverTheKeyboard() const;
    // Lays RandR's monitors out anew, as `xrandr` does while programs run; only on a screen set
    // up with monitors.
    void LayOutMonitors(const std::vector<TestMonitor>& monitors);
    // Xvfb keeps the screen in a file and sway gives its output's picture to grim; rootless
    // XWayland and Xorg's dummy have no screen of their own to read.
    bool HasPixels() const { return m_xvfb != nullptr || m_kind == DesktopKind::Sway; }
    // Runs a command of sway's as a person's key binding, a bar or swaymsg gives it, and tells
    // whether sway carried it out (a window closed meanwhile matches nothing). Only under Sway.
    bool SwayCommand(const std::string& command) const;
    // Whether the window manager still runs, the last lines of its log, and where it stands if
    // it runs: for a failure's message. Empty on the bare server.
    std::string ManagerCondition();
    // A rectangle of the screen, exactly as it shows; only where HasPixels().
    ScreenImage Capture(int left, int top, int width, int height) const;
    // The whole screen; only where HasPixels().
    ScreenImage CaptureScreen() const;
    // All that KWin or sway as a Wayland compositor shows, in its output's pixels: the screen
    // scale times its X screen's where it enlarges X programs itself. Only under KWinWayland and
    // Sway.
    ScreenImage CaptureOutput() const;

private:
    pid_t ManagerPid() const;
    void StartOnOwnServer(const std::filesystem::path& folder, const ScreenSetup& screen);
    void MapPanel(int screenWidth, int screenHeight, int panelHeight);
    // sway's output as grim takes it with the options, its top left corner at the place given.
    ScreenImage Grim(std::vector<std::string> options, int left, int top) const;
    void StartUnderXWayland(const std::filesystem::path& folder, double scale, XScaling xScaling);
    void StartSway(const std::filesystem::path& folder, double scale);
    void ReadXWaylandAddress(const std::filesystem::path& where);
    void TellProgramsTheScale();
    void StartManager(const std::filesystem::path& folder);
    void WaitUntilManaged(const std::filesystem::path& log);

    DesktopKind m_kind;
    double m_programScale;
    std::unique_ptr<XvfbServer> m_xvfb;
    std::unique_ptr<XorgDummyServer> m_xorg;
    std::unique_ptr<ChildProcess> m_manager;
    std::filesystem::path m_managerLog;
    std::filesystem::path m_folder;
    std::string m_sessionBus; // the compositor's D-Bus session, where it takes requests
    int m_keepAlive = -1;     // the writing end of the pipe whose end ends an XWayland session
    DisplayAddress m_address;
    std::unique_ptr<X11Display> m_display;
};
