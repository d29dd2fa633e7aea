#include "DesktopSession.h"

#include "XInput.h"
#include "support/WaitUntil.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Starting a manager on a busy machine with two cores can take seconds; only a fault takes this.
constexpr std::chrono::seconds kStartLimit{30};
constexpr std::chrono::seconds kEndLimit{5};

// How a compositor runs the command that tells the test where XWayland is.
enum class SessionCommand {
    None,            // a window manager on the test's Xvfb
    AfterDashes,     // mutter: the command's arguments follow "--"
    ExitWithSession, // KWin: one command line, split as a shell would
    InItsSettings    // sway: an exec line of its configuration file
};

struct Recipe {
    DesktopKind kind;
    const char* name;
    std::vector<std::string> manager; // none for the bare server
    bool sessionBus;                  // GNOME's, Xfce's and KDE's managers want a D-Bus session
    bool compositing;                 // it draws the screen, and is ready once it owns that
    SessionCommand command = SessionCommand::None;
    bool kdeSettings = false; // KWin reads its settings from files under XDG_CONFIG_HOME
    // The installed binary carries a file capability, which a container may refuse to run; a
    // copy has none.
    bool runsACopy = false;
    bool i3Settings = false;           // i3 reads the file its command line names
    bool handsOverTheKeyboard = false; // see DesktopSession::HandsOverTheKeyboard
    // openbox names its check window as it takes the screen, long before it has started: a
    // window mapped in between is never managed (its map request waits in openbox's own event
    // queue while openbox waits for the X connection). It runs a command once started.
    bool runsAStartupCommand = false;
};

const std::vector<Recipe>& Recipes() {
    const std::string width = std::to_string(XvfbServer::kScreenWidth);
    const std::string height = std::to_string(XvfbServer::kScreenHeight);
    static const std::vector<Recipe> recipes = {
        {DesktopKind::BareXvfb, "BareXvfb", {}, false, false},
        {.kind = DesktopKind::Openbox,
         .name = "Openbox",
         .manager = {"openbox"},
         .sessionBus = false,
         .compositing = false,
         .runsAStartupCommand = true},
        {DesktopKind::Metacity, "Metacity", {"metacity"}, true, true},
        {DesktopKind::MutterX11, "MutterX11", {"mutter", "--x11", "--replace"}, true, true},
        {DesktopKind::Xfwm4, "Xfwm4", {"xfwm4"}, true, true},
        {DesktopKind::Icewm, "Icewm", {"icewm"}, false, false},
        {DesktopKind::KWinX11,
         "KWinX11",
         {"kwin_x11", "--replace"},
         true,
         true,
         SessionCommand::None,
         true},
        {DesktopKind::I3, "I3", {"i3"}, false, false, SessionCommand::None, false, false, true},
        // The virtual monitor's size follows from the scale.
        {DesktopKind::MutterWayland,
         "MutterWayland",
         {"mutter", "--wayland", "--headless"},
         true,
         false,
         SessionCommand::AfterDashes},
        {DesktopKind::KWinWayland,
         "KWinWayland",
         {"kwin_wayland", "--virtual", "--xwayland", "--width", width, "--height", height},
         true,
         true,
         SessionCommand::ExitWithSession,
         true,
         true,
         false,
         true},
        {DesktopKind::Sway, "Sway", {"sway"}, false, false, SessionCommand::InItsSettings},
    };
    return recipes;
}

const Recipe& RecipeOf(DesktopKind kind) {
    for (const Recipe& recipe : Recipes())
        if (recipe.kind == kind)
            return recipe;
    throw std::invalid_argument("no such desktop");
}

std::string LastLinesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    std::string text;
    for (std::size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i)
        text += "\n  " + lines[i];
    return text;
}

// A folder only its owner may enter, as D-Bus, dconf and mutter want their runtime folder.
std::filesystem::path PrivateFolder(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return path;
}

std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return std::filesystem::path(folder) / program;
    throw std::runtime_error(program + " is not installed");
}

// A fresh KDE configuration, the same on every machine: KWin's defaults, with the Breeze frame
// Debian's Plasma desktop has, compositing on as there, and no animations, so that a window is
// drawn in its final place as soon as it maps.
void WriteKdeSettings(const std::filesystem::path& config) {
    std::filesystem::create_directories(config);
    std::ofstream(config / "kwinrc") << "[Compositing]\n"
                                        "Enabled=true\n"
                                        "Backend=OpenGL\n"
                                        "\n"
                                        "[Windows]\n"
                                        "FocusStealingPreventionLevel=1\n"
                                        "\n"
                                        "[org.kde.kdecoration2]\n"
                                        "library=org.kde.breeze\n"
                                        "theme=Breeze\n";
    std::ofstream(config / "kdeglobals") << "[KDE]\n"
                                            "AnimationDurationFactor=0\n";
}

// i3 as a new user has it, without the bar, the wizard and the programs its default file
// starts, and with a font every machine here has. Everything else keeps i3's defaults: focus
// follows the mouse, and floating windows are at least 75 by 50 pixels.
std::filesystem::path WriteI3Settings(const std::filesystem::path& config) {
    std::filesystem::create_directories(config);
    const std::filesystem::path file = config / "i3-config";
    std::ofstream(file) << "font pango:DejaVu Sans 8\n"
                           "floating_modifier Mod1\n";
    return file;
}

std::filesystem::path StartedMark(const std::filesystem::path& folder) {
    return folder / "window-manager-started";
}

ChildLaunch ManagerLaunch(const Recipe& recipe, const std::filesystem::path& folder) {
    ChildLaunch launch;
    if (recipe.sessionBus)
        launch.argv = {"dbus-run-session", "--"};
    std::vector<std::string> manager = recipe.manager;
    if (recipe.runsACopy) {
        // A copy does not keep the file's capabilities.
        const std::filesystem::path copy = folder / manager[0];
        std::filesystem::copy_file(FindOnPath(manager[0]), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        manager[0] = copy.string();
    }
    launch.argv.insert(launch.argv.end(), manager.begin(), manager.end());
    if (recipe.i3Settings) {
        launch.argv.push_back("-c");
        launch.argv.push_back(WriteI3Settings(folder / "config").string());
    }
    if (recipe.kdeSettings)
        WriteKdeSettings(folder / "config");
    if (recipe.runsAStartupCommand)
        launch.argv.insert(launch.argv.end(),
                           {"--startup", "touch '" + StartedMark(folder).string() + "'"});
    // No accessibility bus, and settings from their defaults, not from the user's files or dconf
    // database: fewer processes to start, and the same settings on every machine.
    launch.environment = {{"NO_AT_BRIDGE", "1"},
                          {"GSETTINGS_BACKEND", "memory"},
                          {"XDG_CONFIG_HOME", (folder / "config").string()},
                          {"XDG_RUNTIME_DIR", PrivateFolder(folder / "runtime").string()},
                          {"WAYLAND_DISPLAY", ""}};
    launch.logFile = folder / "window-manager.log";
    launch.ownProcessGroup = true;
    // dbus-run-session ends its bus when its child ends, which the child does when its display
    // goes: killing it first would leave the bus behind.
    launch.endsWithTest = !recipe.sessionBus;
    return launch;
}

std::string Decimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

int ScaledLength(int length, double scale) {
    return static_cast<int>(std::ceil(length * scale));
}

// Mutter takes a monitor's scale from monitors.xml, which names the virtual monitor and its mode.
// Without framebuffer scaling mutter lays its monitors out in their pixels: X programs get a
// screen of the monitor's full size, and GNOME's settings daemon tells them the monitor's scale.
// With it, as GNOME's fractional scaling has it, mutter lays them out in logical pixels and
// enlarges the windows of X programs, which see the unscaled size.
void ScaleMutter(ChildLaunch& launch, const std::filesystem::path& config, double scale,
                 XScaling xScaling) {
    const std::string width = std::to_string(ScaledLength(XvfbServer::kScreenWidth, scale));
    const std::string height = std::to_string(ScaledLength(XvfbServer::kScreenHeight, scale));
    launch.argv.insert(launch.argv.end(), {"--virtual-monitor", width + "x" + height});
    if (scale == 1)
        return;
    std::filesystem::create_directories(config);
    std::ofstream(config / "monitors.xml")
        << "<monitors version=\"2\"><configuration><logicalmonitor>"
           "<x>0</x><y>0</y><primary>yes</primary><scale>"
        << Decimal(scale)
        << "</scale><monitor><monitorspec><connector>Meta-0</connector>"
           "<vendor>MetaVendor</vendor><product>MetaVirtualMonitor</product>"
           "<serial>0x00</serial></monitorspec><mode><width>"
        << width << "</width><height>" << height
        << "</height><rate>60</rate></mode></monitor></logicalmonitor></configuration>"
           "</monitors>\n";
    if (xScaling == XScaling::ByTheCompositor) {
        std::filesystem::create_directories(config / "glib-2.0/settings");
        std::ofstream(config / "glib-2.0/settings/keyfile")
            << "[org/gnome/mutter]\n"
               "experimental-features=['scale-monitor-framebuffer']\n";
        launch.environment["GSETTINGS_BACKEND"] = "keyfile";
    }
}

// KWin keeps its screen's size in logical pixels and scales its output. Its setting for legacy
// X11 programs, "apply scaling themselves", is the XWayland scale: XWayland's screen is that
// much larger and Plasma sets Xft.dpi to match; at 1, "scaled by the system", KWin enlarges their
// windows.
void ScaleKWin(ChildLaunch& launch, const std::filesystem::path& config, double scale,
               XScaling xScaling) {
    if (scale == 1)
        return;
    launch.argv.insert(launch.argv.end(), {"--scale", Decimal(scale)});
    std::ofstream(config / "kwinrc", std::ios::app)
        << "\n[Xwayland]\nScale=" << Decimal(xScaling == XScaling::ByThePrograms ? scale : 1)
        << "\n";
}

// The command a compositor runs once XWayland is up: it writes where XWayland is and then reads
// a pipe until the test closes it, at its end or at its death.
std::vector<std::string> SessionCommandArguments(SessionCommand command,
                                                 const std::filesystem::path& folder,
                                                 const std::filesystem::path& where,
                                                 const std::filesystem::path& keepAlive) {
    const std::filesystem::path script = folder / "report-xwayland.sh";
    std::ofstream(script)
        << "printf '%s\\n%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" \"$WAYLAND_DISPLAY\" "
           "\"$DBUS_SESSION_BUS_ADDRESS\" "
           "> \"$1.new\" &&\n"
           "mv \"$1.new\" \"$1\" && exec cat \"$2\" > /dev/null\n";
    if (command == SessionCommand::AfterDashes)
        return {"--", "sh", script.string(), where.string(), keepAlive.string()};
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    return {"--exit-with-session",
            "sh " + quoted(script) + " " + quoted(where) + " " + quoted(keepAlive)};
}

// sway as a new user has it, without the bar and the programs its default file starts, on one
// headless output of the screen's size in logical pixels at the scale, with XWayland started at
// once. It runs the script once XWayland is up. Everything else keeps sway's defaults.
std::filesystem::path WriteSwaySettings(const std::filesystem::path& folder, double scale,
                                        const std::filesystem::path& script,
                                        const std::filesystem::path& where,
                                        const std::string& testUser) {
    const std::filesystem::path file = folder / "sway-config";
    std::ofstream(file) << "output HEADLESS-1 mode "
                        << ScaledLength(XvfbServer::kScreenWidth, scale) << "x"
                        << ScaledLength(XvfbServer::kScreenHeight, scale) << " scale "
                        << Decimal(scale)
                        << "\nxwayland force\nfont pango:DejaVu Sans 8\n"
                           "exec sh '"
                        << script.string() << "' '" << where.string() << "' " << testUser << "\n";
    return file;
}

// What sway runs once XWayland is up: it lets the test's own user reach XWayland where sway runs
// as another (XWayland takes only its own user's clients), then writes where XWayland is.
void WriteSwayReport(const std::filesystem::path& script) {
    std::ofstream(script) << "[ -z \"$2\" ] || xhost \"+si:localuser:$2\" > /dev/null &&\n"
                             "printf '%s\\n\\n%s\\n%s\\n' \"$DISPLAY\" \"$WAYLAND_DISPLAY\" "
                             "\"$SWAYSOCK\" > \"$1.new\" &&\n"
                             "mv \"$1.new\" \"$1\"\n";
}

// XWayland makes its socket in /tmp/.X11-unix, as any X server does; a machine without an X
// server of its own may lack the folder, and an XWayland of another user than the folder's cannot
// make its socket there unless everyone may, as the system leaves it.
void LetEveryoneMakeXSockets() {
    const std::filesystem::path sockets = "/tmp/.X11-unix";
    std::error_code ignored;
    std::filesystem::create_directory(sockets, ignored);
    if (geteuid() == 0)
        std::filesystem::permissions(
            sockets, std::filesystem::perms::all | std::filesystem::perms::sticky_bit,
            std::filesystem::perm_options::replace);
}

std::vector<std::string> AsSessionUser(const std::optional<SessionUser>& user) {
    if (!user)
        return {};
    // The parent-death signal is cleared as the user changes, so setpriv sets it again after.
    return {"setpriv",
            "--reuid=" + std::to_string(user->uid),
            "--regid=" + std::to_string(user->gid),
            "--clear-groups",
            "--pdeathsig=KILL",
            "--"};
}

} // namespace

std::optional<SessionUser> UnprivilegedSessionUser(DesktopKind kind) {
    if (kind != DesktopKind::Sway || geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        throw std::runtime_error("this system has no user nobody to run sway as");
    return SessionUser{nobody->pw_uid, nobody->pw_gid};
}

void HandOver(const std::filesystem::path& folder, const SessionUser& user) {
    const auto give = [&](const std::filesystem::path& path) {
        if (lchown(path.c_str(), user.uid, user.gid) != 0)
            throw std::runtime_error("cannot hand " + path.string() +
                                     " over: " + std::strerror(errno));
    };
    give(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        give(entry.path());
}

std::string NameOf(DesktopKind kind) {
    return RecipeOf(kind).name;
}

DesktopSession::DesktopSession(DesktopKind kind, const std::filesystem::path& folder, double scale,
                               XScaling xScaling)
    : m_kind(kind), m_programScale(xScaling == XScaling::ByThePrograms ? scale : 1) {
    if (kind == DesktopKind::Sway) {
        if (xScaling == XScaling::ByThePrograms && scale != 1)
            throw std::invalid_argument("sway enlarges X programs itself");
        StartSway(folder, scale);
        return;
    }
    if (RecipeOf(kind).command != SessionCommand::None) {
        if (kind == DesktopKind::MutterWayland && xScaling == XScaling::ByThePrograms &&
            scale != std::floor(scale))
            throw std::invalid_argument("mutter lays monitors out in pixels at whole scales only");
        StartUnderXWayland(folder, scale, xScaling);
        return;
    }
    if (xScaling != XScaling::ByThePrograms)
        throw std::invalid_argument("only a Wayland compositor enlarges X programs itself");
    StartOnOwnServer(folder, {.width = ScaledLength(XvfbServer::kScreenWidth, scale),
                              .height = ScaledLength(XvfbServer::kScreenHeight, scale)});
}

DesktopSession::DesktopSession(DesktopKind kind, const std::filesystem::path& folder,
                               const ScreenSetup& screen, double scale)
    : m_kind(kind), m_programScale(scale) {
    if (RecipeOf(kind).command != SessionCommand::None)
        throw std::invalid_argument("a Wayland compositor makes its own X screen");
    StartOnOwnServer(folder, screen);
}

void DesktopSession::StartOnOwnServer(const std::filesystem::path& folder,
                                      const ScreenSetup& screen) {
    if (screen.monitors.empty()) {
        m_xvfb = std::make_unique<XvfbServer>(screen.width, screen.height);
        m_address = m_xvfb->Address();
    } else {
        m_xorg = std::make_unique<XorgDummyServer>(screen.width, screen.height, folder / "xorg");
        m_address = m_xorg->Address();
        m_xorg->LayOutMonitors(screen.monitors);
    }
    m_display = std::make_unique<X11Display>(m_address);
    if (m_programScale != 1)
        TellProgramsTheScale();
    // The first key typed through the test extension makes the server's keyboard the test
    // device's, and a window manager that sees it reloads its keymap and grabs its keys anew:
    // mutter lost an Alt+Tab typed while it did so. One key before any window manager runs
    // makes the switch when nobody minds.
    XInput(m_address).Key("shift");
    if (HasWindowManager())
        StartManager(folder);
    if (screen.panelHeight != 0)
        MapPanel(screen.width, screen.height, screen.panelHeight);
}

void DesktopSession::LayOutMonitors(const std::vector<TestMonitor>& monitors) {
    if (!m_xorg)
        throw std::logic_error("only Xorg's dummy lays out monitors");
    m_xorg->LayOutMonitors(monitors);
}

// The window manager takes the panel's strut off its work area (_NET_WORKAREA), which programs
// read. i3 publishes none: it keeps docks in its own bar and leaves floating windows where they
// ask to be.
void DesktopSession::MapPanel(int screenWidth, int screenHeight, int panelHeight) {
    m_display->MapDock(0, screenHeight - panelHeight, screenWidth, panelHeight);
    if (!HasWindowManager() || m_kind == DesktopKind::I3)
        return;
    const int workHeight = screenHeight - panelHeight;
    if (!WaitUntil(
            [&] {
                const std::optional<XRectangleArea> area = m_display->WorkArea();
                return area && area->top + area->height <= workHeight;
            },
            kStartLimit))
        throw std::runtime_error(NameOf(m_kind) + " never took the panel off its work area");
}

DesktopSession::~DesktopSession() {
    m_display.reset();
    if (m_keepAlive >= 0) {
        // The compositor ends when the command it runs ends, and takes XWayland and its bus with
        // it.
        close(m_keepAlive);
        m_manager->WaitForExit(kEndLimit);
    } else if (m_kind == DesktopKind::Sway && !m_manager->Poll()) {
        // Ended as the session's end ends it, sway takes XWayland down and removes its X socket;
        // killed, it would leave the socket behind.
        kill(m_manager->Pid(), SIGTERM);
        m_manager->WaitForExit(kEndLimit);
    }
    m_manager.reset();
    m_xvfb.reset();
}

bool DesktopSession::HandsOverTheKeyboard() const {
    return RecipeOf(m_kind).handsOverTheKeyboard;
}

ScreenImage DesktopSession::Capture(int left, int top, int width, int height) const {
    // In the screen's logical pixels, whatever the output's scale.
    if (m_kind == DesktopKind::Sway)
        return Grim({"-s", "1", "-g",
                     std::to_string(left) + "," + std::to_string(top) + " " +
                         std::to_string(width) + "x" + std::to_string(height)},
                    left, top);
    if (!m_xvfb)
        throw std::logic_error(NameOf(m_kind) + " has no screen to capture");
    return m_xvfb->Capture(left, top, width, height);
}

ScreenImage DesktopSession::CaptureScreen() const {
    if (m_kind == DesktopKind::Sway)
        return Grim({"-s", "1"}, 0, 0);
    return Capture(0, 0, m_xvfb->Width(), m_xvfb->Height());
}

ScreenImage DesktopSession::Grim(std::vector<std::string> options, int left, int top) const {
    const std::filesystem::path picture = m_folder / "screen.ppm";
    options.insert(options.begin(), {"grim", "-t", "ppm"});
    options.push_back(picture.string());
    RunToCompletion(options, {{"XDG_RUNTIME_DIR", m_address.runtimeFolder.string()},
                              {"WAYLAND_DISPLAY", m_address.waylandName}});
    return ScreenImage::LoadPpm(picture, left, top);
}

ScreenImage DesktopSession::CaptureOutput() const {
    if (m_kind == DesktopKind::Sway)
        return Grim({}, 0, 0);
    if (m_kind != DesktopKind::KWinWayland)
        throw std::logic_error(NameOf(m_kind) + " gives no picture of its output");
    const std::filesystem::path picture = m_folder / "output.ppm";
    RunToCompletion({VESTREL_KWIN_SCREENSHOT, picture.string()},
                    {{"DBUS_SESSION_BUS_ADDRESS", m_sessionBus}, {"QT_QPA_PLATFORM", "offscreen"}});
    return ScreenImage::LoadPpm(picture);
}

bool DesktopSession::SwayCommand(const std::string& command) const {
    if (m_kind != DesktopKind::Sway)
        throw std::logic_error(NameOf(m_kind) + " takes no commands of sway's");
    ChildLaunch swaymsg;
    swaymsg.argv = {"swaymsg", "--quiet", "-s", m_address.swaySocket, command};
    const std::optional<ChildExit> exit = ChildProcess(swaymsg).WaitForExit(kStartLimit);
    return exit && !exit->signalled && exit->code == 0;
}

std::string DesktopSession::ManagerCondition() {
    if (!m_manager)
        return "";
    const std::optional<ChildExit> exit = m_manager->Poll();
    const std::string state = !exit ? " still runs"
                                    : std::string(" ended by ") +
                                          (exit->signalled ? "signal " : "status ") +
                                          std::to_string(exit->code);
    std::string condition = NameOf(m_kind) + state + "; its log ends:" + LastLinesOf(m_managerLog);
    // A manager that runs and does not manage may be waiting on something: where it stands.
    if (!exit)
        condition +=
            "\nwhere " + NameOf(m_kind) + "'s main thread stands:\n" +
            MainThreadStack(ManagerPid(), m_managerLog.parent_path() / "manager-stacks.txt");
    return condition;
}

// The window manager itself, which under dbus-run-session is that launcher's child beside the bus.
pid_t DesktopSession::ManagerPid() const {
    const pid_t launched = m_manager->Pid();
    if (!RecipeOf(m_kind).sessionBus)
        return launched;
    const std::string task =
        "/proc/" + std::to_string(launched) + "/task/" + std::to_string(launched);
    std::ifstream children(task + "/children");
    for (pid_t child = 0; children >> child;) {
        std::string name;
        std::getline(std::ifstream("/proc/" + std::to_string(child) + "/comm"), name);
        if (name != "dbus-daemon")
            return child;
    }
    return launched;
}

void DesktopSession::StartManager(const std::filesystem::path& folder) {
    ChildLaunch launch = ManagerLaunch(RecipeOf(m_kind), folder);
    m_managerLog = launch.logFile;
    launch.environment["DISPLAY"] = m_address.name;
    m_manager = std::make_unique<ChildProcess>(launch);
    WaitUntilManaged(launch.logFile);
}

void DesktopSession::TellProgramsTheScale() {
    m_display->SetRootText("RESOURCE_MANAGER",
                           "Xft.dpi:\t" + std::to_string(std::lround(96 * m_programScale)) + "\n");
}

void DesktopSession::StartUnderXWayland(const std::filesystem::path& folder, double scale,
                                        XScaling xScaling) {
    m_folder = folder;
    const std::filesystem::path keepAlive = folder / "keep-alive";
    const std::filesystem::path where = folder / "xwayland-display";
    std::filesystem::create_directories(folder);
    if (mkfifo(keepAlive.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make " + keepAlive.string() + ": " + std::strerror(errno));
    // Open for reading too, so that neither end waits for the other to open.
    m_keepAlive = open(keepAlive.c_str(), O_RDWR | O_CLOEXEC);
    if (m_keepAlive < 0)
        throw std::runtime_error("cannot open " + keepAlive.string());

    const Recipe& recipe = RecipeOf(m_kind);
    ChildLaunch launch = ManagerLaunch(recipe, folder);
    m_managerLog = launch.logFile;
    launch.environment["DISPLAY"] = "";
    if (m_kind == DesktopKind::MutterWayland) {
        ScaleMutter(launch, folder / "config", scale, xScaling);
    } else {
        ScaleKWin(launch, folder / "config", scale, xScaling);
        // CaptureOutput asks from a program without a desktop file.
        launch.environment["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1";
    }
    const std::vector<std::string> command =
        SessionCommandArguments(recipe.command, folder, where, keepAlive);
    launch.argv.insert(launch.argv.end(), command.begin(), command.end());
    m_manager = std::make_unique<ChildProcess>(launch);
    ReadXWaylandAddress(where);
    std::ifstream lines(where);
    for (int skipped = 0; skipped < 3; ++skipped)
        lines.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::getline(lines, m_sessionBus);
    m_address.runtimeFolder = folder / "runtime";
    m_display = std::make_unique<X11Display>(m_address);
    // Where GNOME's settings daemon or Plasma's start-up would.
    if (scale != 1)
        TellProgramsTheScale();
    if (m_kind == DesktopKind::KWinWayland)
        m_display->ScaleFrameExtents(m_programScale);
    WaitUntilManaged(launch.logFile);
}

// The first lines the command that a compositor runs once XWayland is up writes: the display, its
// authority file, the compositor's Wayland display.
void DesktopSession::ReadXWaylandAddress(const std::filesystem::path& where) {
    if (!WaitUntil([&] { return std::filesystem::exists(where) || m_manager->Poll(); },
                   kStartLimit) ||
        !std::filesystem::exists(where))
        throw std::runtime_error(NameOf(m_kind) +
                                 " did not start XWayland:" + LastLinesOf(m_managerLog));
    std::ifstream lines(where);
    std::getline(lines, m_address.name);
    std::string authority;
    std::getline(lines, authority);
    m_address.authorityFile = authority;
    std::getline(lines, m_address.waylandName);
}

// sway refuses to run as root: as the unprivileged user, with its files and runtime folder that
// user's, headless, drawing in software, with no input devices (the tests type through XWayland's
// test extension). Its IPC socket's path is the line after the Wayland display's.
void DesktopSession::StartSway(const std::filesystem::path& folder, double scale) {
    m_folder = folder;
    const std::optional<SessionUser> user = UnprivilegedSessionUser(m_kind);
    const std::filesystem::path where = folder / "xwayland-display";
    const std::filesystem::path runtime = PrivateFolder(folder / "runtime");
    const std::filesystem::path script = folder / "report-xwayland.sh";
    WriteSwayReport(script);
    const std::filesystem::path settings = WriteSwaySettings(
        folder, scale, script, where, user ? std::string(getpwuid(geteuid())->pw_name) : "");
    if (user)
        HandOver(folder, *user);
    LetEveryoneMakeXSockets();

    ChildLaunch launch;
    launch.argv = AsSessionUser(user);
    launch.argv.insert(launch.argv.end(), {"sway", "-c", settings.string()});
    launch.environment = {{"WLR_BACKENDS", "headless"},
                          {"WLR_LIBINPUT_NO_DEVICES", "1"},
                          {"WLR_RENDERER", "pixman"},
                          {"XDG_RUNTIME_DIR", runtime.string()},
                          {"HOME", folder.string()},
                          {"XDG_CONFIG_HOME", (folder / "config").string()},
                          {"DISPLAY", ""},
                          {"WAYLAND_DISPLAY", ""},
                          {"SWAYSOCK", ""}};
    launch.logFile = m_managerLog = folder / "window-manager.log";
    launch.ownProcessGroup = true;
    m_manager = std::make_unique<ChildProcess>(launch);
    ReadXWaylandAddress(where);
    std::ifstream lines(where);
    for (int skipped = 0; skipped < 3; ++skipped)
        lines.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::getline(lines, m_address.swaySocket);
    m_address.runtimeFolder = runtime;
    m_address.asSessionUser = AsSessionUser(user);
    m_display = std::make_unique<X11Display>(m_address);
    WaitUntilManaged(m_managerLog);
}

void DesktopSession::WaitUntilManaged(const std::filesystem::path& log) {
    const bool compositing = RecipeOf(m_kind).compositing;
    // Ready once the check window carries the manager's name too: a Vestrel started under KWin
    // as a Wayland compositor on a loaded machine once took it for another window manager and
    // mapped its tiles in the order for the others.
    const bool marksItsStart = RecipeOf(m_kind).runsAStartupCommand;
    auto ready = [&] {
        const std::uint32_t check = m_display->WindowManagerCheck();
        return check != 0 && !m_display->TextProperty(check, "_NET_WM_NAME").empty() &&
               (!compositing || m_display->SelectionOwner("_NET_WM_CM_S0") != 0) &&
               (!marksItsStart || std::filesystem::exists(StartedMark(log.parent_path())));
    };
    if (!WaitUntil([&] { return ready() || m_manager->Poll(); }, kStartLimit) || !ready())
        throw std::runtime_error(NameOf(m_kind) +
                                 " did not take over the screen:" + LastLinesOf(log));
}
