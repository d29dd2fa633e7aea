#include "VestrelProgram.h"

#include "BoardGeometry.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

ChildLaunch ChildLaunchOf(const VestrelLaunch& vestrel) {
    ChildLaunch launch;
    launch.argv = vestrel.display.asSessionUser;
    launch.argv.push_back(vestrel.executable.string());
    launch.argv.insert(launch.argv.end(), vestrel.arguments.begin(), vestrel.arguments.end());
    launch.workingFolder = vestrel.workingFolder;
    launch.logFile = vestrel.logFile;
    launch.environment = vestrel.display.ClientEnvironment();
    launch.environment["PATH"] = vestrel.pathVariable;
    const std::string runtime = vestrel.workingFolder.parent_path().string();
    launch.environment["XDG_RUNTIME_DIR"] = runtime;
    // The session bus where a desktop with a bus per user keeps it, and where none runs. With no
    // address at all, libdbus would try to start a bus through dbus-launch, which this machine
    // lacks, and the failed try leaks a buffer (1,032 bytes, from Qt's D-Bus thread) that the
    // sanitizer build's leak check reports at every shutdown.
    launch.environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + runtime + "/bus";
    launch.environment["WAYLAND_DISPLAY"] = "";
    launch.environment["QT_QPA_PLATFORM"] = "";
    for (const auto& [name, value] : vestrel.environment)
        launch.environment[name] = value;
    return launch;
}

} // namespace

VestrelProgram::VestrelProgram(X11Display& display, const VestrelLaunch& launch)
    : m_display(display), m_underWindowManager(launch.underWindowManager),
      m_logFile(launch.logFile), m_process(ChildLaunchOf(launch)) {}

// Window managers nest a client one level (openbox, xfwm4, mutter) or two (icewm) into the
// frame they give it, and leave frameless windows at the top; deeper lie only the managers' own
// panels and buttons. Each level is asked for in one go, and the windows are put in the
// stacking order of the frames that hold them.
std::vector<XWindowState> VestrelProgram::Windows() {
    constexpr int kDeepestClient = 3;
    const auto pid = static_cast<std::uint32_t>(Pid());
    const std::vector<XWindowState> topLevels = m_display.Children(m_display.Root());
    std::map<std::uint32_t, std::vector<XWindowState>> inside;
    std::vector<std::uint32_t> frames;
    for (const XWindowState& w : topLevels)
        if (w.pid != pid && m_underWindowManager)
            frames.push_back(w.id);
    for (int depth = 2; depth <= kDeepestClient && !frames.empty(); ++depth) {
        std::vector<std::vector<XWindowState>> children = m_display.ChildrenOf(frames);
        std::vector<std::uint32_t> deeper;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (const XWindowState& w : children[i])
                if (w.pid != pid)
                    deeper.push_back(w.id);
            inside[frames[i]] = std::move(children[i]);
        }
        frames = std::move(deeper);
    }
    std::vector<XWindowState> windows;
    // i3 publishes no frame extents; its frame is then the top-level window holding the client.
    const std::function<void(const std::vector<XWindowState>&, const XWindowState*)> collect =
        [&](const auto& level, const XWindowState* frame) {
            for (const XWindowState& w : level) {
                if (w.pid == pid) {
                    windows.push_back(w);
                    FrameExtents& extents = windows.back().frame;
                    if (frame != nullptr && extents == FrameExtents{})
                        extents = {w.x - frame->x, frame->x + frame->width - w.x - w.width,
                                   w.y - frame->y, frame->y + frame->height - w.y - w.height};
                } else if (const auto found = inside.find(w.id); found != inside.end()) {
                    collect(found->second, frame != nullptr ? frame : &w);
                }
            }
        };
    collect(topLevels, nullptr);
    return windows;
}

int VestrelProgram::StackingPlace(std::uint32_t id) {
    const std::vector<XWindowState> windows = Windows();
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::optional<XWindowState>
VestrelProgram::Find(const std::function<bool(const XWindowState&)>& match) {
    for (const XWindowState& w : Windows())
        if (match(w))
            return w;
    return std::nullopt;
}

std::optional<XWindowState>
VestrelProgram::WaitFor(const std::function<bool(const XWindowState&)>& match,
                        std::chrono::milliseconds limit) {
    std::optional<XWindowState> found;
    WaitUntil([&] { return (found = Find(match)).has_value(); }, limit);
    return found;
}

std::uint64_t VestrelProgram::BytesWritten() const {
    std::ifstream io("/proc/" + std::to_string(Pid()) + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.starts_with("wchar:"))
            return std::stoull(line.substr(6));
    throw std::runtime_error("cannot read how much Vestrel (" + std::to_string(Pid()) +
                             ") has written");
}

std::optional<std::uint64_t> VestrelProgram::ServerPixmapBytes() {
    const std::optional<XWindowState> control = ControlWindow();
    if (!control)
        throw std::runtime_error("Vestrel has no control window to find its pixmaps by");
    return m_display.PixmapBytesOfClient(control->id);
}

// What an idle program writes over a ping: the answer, and the wake-ups of Qt's event loop that
// carry it from the thread that reads the X connection (8 bytes each, to an eventfd), 52 to 68
// bytes in all. Anything of substance, a picture or a request for every tile, is far more.
constexpr std::uint64_t kIdlePingBytes = 128;

testing::AssertionResult VestrelProgram::WaitUntilIdle() {
    const std::optional<XWindowState> control = ControlWindow();
    if (!control)
        return testing::AssertionFailure() << "no control window to ping";
    std::optional<std::uint64_t> before;
    std::uint64_t written = 0;
    bool answered = true;
    const auto idle = [&] {
        answered = m_display.PingRoundTrip(control->id, kPatience);
        written = BytesWritten();
        const bool still = before && written - *before <= kIdlePingBytes;
        before = written;
        return !answered || still;
    };
    if (WaitUntil(idle, kPatience) && answered)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << (answered ? "Vestrel kept writing to the X server, " +
                                                          std::to_string(written) + " bytes by now"
                                                    : std::string("Vestrel did not answer a ping"));
}

std::optional<XWindowState> VestrelProgram::ControlWindow() {
    return Find(IsControlWindow);
}

std::optional<XWindowState> VestrelProgram::Tile(int k) {
    const std::string role = RoleOfTile(k);
    return Find([&role](const XWindowState& w) { return w.role == role; });
}

bool VestrelProgram::TileIsHidden(int k) {
    const std::optional<XWindowState> tile = Tile(k);
    return tile && !tile->mapped;
}

std::vector<std::optional<XWindowState>> VestrelProgram::Tiles() {
    std::vector<std::optional<XWindowState>> tiles(kTileCount);
    for (XWindowState& w : Windows())
        for (int k = 0; k < kTileCount; ++k)
            if (w.role == RoleOfTile(k))
                tiles[static_cast<std::size_t>(k)] = std::move(w);
    return tiles;
}

std::string VestrelProgram::TilesOffTheirSquares(double scale, TileSquare origin) {
    const std::vector<std::optional<XWindowState>> tiles = Tiles();
    std::string report;
    for (int k = 0; k < kTileCount; ++k) {
        const std::optional<XWindowState>& tile = tiles[static_cast<std::size_t>(k)];
        const TileSquare square = SquareOfTile(k);
        const int left = origin.x + OnScreen(square.x, scale);
        const int top = origin.y + OnScreen(square.y, scale);
        const int size = OnScreen(square.x + kTileSize, scale) - OnScreen(square.x, scale);
        if (!tile)
            report += "\n  tile " + std::to_string(k) + " has no window";
        else if (!tile->mapped || tile->x != left || tile->y != top || tile->width != size ||
                 tile->height != size)
            report += "\n  tile " + std::to_string(k) + " is " + (tile->mapped ? "" : "hidden ") +
                      std::to_string(tile->width) + " x " + std::to_string(tile->height) + " at (" +
                      std::to_string(tile->x) + ", " + std::to_string(tile->y) + ")";
    }
    return report;
}

std::vector<std::optional<ScreenImage>> VestrelProgram::TilePictures() {
    const std::vector<std::optional<XWindowState>> tiles = Tiles();
    std::vector<XWindowState> present;
    for (const std::optional<XWindowState>& tile : tiles)
        if (tile)
            present.push_back(*tile);
    std::vector<std::optional<ScreenImage>> read = m_display.WindowPictures(present);
    std::vector<std::optional<ScreenImage>> pictures(kTileCount);
    auto next = read.begin();
    for (std::size_t k = 0; k < tiles.size(); ++k)
        if (tiles[k])
            pictures[k] = std::move(*next++);
    return pictures;
}

std::optional<ScreenImage> VestrelProgram::BoardAsPainted() {
    constexpr int kBoardLeft = 100;
    constexpr int kBoardTop = 40;
    constexpr int kBoardSize = 420;
    const std::vector<std::optional<ScreenImage>> pictures = TilePictures();
    std::vector<std::uint32_t> pixels(std::size_t(kBoardSize) * kBoardSize);
    for (int k : TopTilesOfSquares()) {
        const std::optional<ScreenImage>& picture = pictures[static_cast<std::size_t>(k)];
        if (!picture)
            return std::nullopt;
        const TileSquare square = SquareOfTile(k);
        for (int dy = 0; dy < kTileSize; ++dy)
            for (int dx = 0; dx < kTileSize; ++dx)
                pixels[std::size_t(square.y - kBoardTop + dy) * kBoardSize +
                       std::size_t(square.x - kBoardLeft + dx)] =
                    picture->At(picture->Left() + dx, picture->Top() + dy);
    }
    return ScreenImage(kBoardLeft, kBoardTop, kBoardSize, kBoardSize, std::move(pixels));
}

std::vector<XWindowState> VestrelProgram::MessageBoxes() {
    std::vector<XWindowState> boxes = Windows();
    std::erase_if(boxes, [](const XWindowState& w) { return !w.mapped || w.messageText.empty(); });
    return boxes;
}

std::optional<XWindowState> VestrelProgram::WaitForMessageBox() {
    return WaitFor([](const XWindowState& w) { return w.mapped && !w.messageText.empty(); });
}

std::vector<XWindowState> VestrelProgram::OpenBoxes() {
    std::vector<XWindowState> boxes = Windows();
    std::erase_if(boxes, [](const XWindowState& w) {
        return !w.mapped || w.overrideRedirect || w.role.starts_with("CPaiA") || IsControlWindow(w);
    });
    return boxes;
}

testing::AssertionResult VestrelProgram::WaitForStartUp() {
    const auto isProgramWindow = [](const XWindowState& w) {
        return w.role.starts_with("CPaiA") || w.role == "CDialog";
    };
    auto up = [&] {
        const std::vector<XWindowState> windows = Windows();
        const auto mapped = std::count_if(windows.begin(), windows.end(), [&](const auto& w) {
            return w.mapped && isProgramWindow(w);
        });
        return mapped == kTileCount + 1;
    };
    if (WaitUntil(up, kPatience))
        return testing::AssertionSuccess();
    if (const auto exit = m_process.Poll())
        return testing::AssertionFailure() << "Vestrel ended at start with status " << exit->code;
    // Rare, and the only leads are what the windows came to and where the program waits.
    int created = 0, mapped = 0;
    for (const XWindowState& w : Windows())
        if (isProgramWindow(w)) {
            ++created;
            mapped += w.mapped ? 1 : 0;
        }
    return testing::AssertionFailure()
           << "the control window and 42 tiles did not appear: " << created
           << " of the program's 43 windows exist, " << mapped
           << " of them mapped; where Vestrel's main thread stands:\n"
           << MainThreadStackNow();
}

std::string VestrelProgram::MainThreadStackNow() const {
    return MainThreadStack(Pid(), m_logFile.parent_path() / "vestrel-stacks.txt");
}

testing::AssertionResult VestrelProgram::EndsNormally() {
    const std::optional<ChildExit> exit = m_process.WaitForExit(kPatience);
    if (!exit)
        return testing::AssertionFailure()
               << "Vestrel still runs after " << kPatience.count() << " ms";
    if (exit->signalled)
        return testing::AssertionFailure() << "Vestrel was ended by signal " << exit->code;
    // Vestrel always ends with status 0; anything else is a fault, such as a sanitizer's report
    // in the sanitizer build, which ends the program with a status of its own.
    if (exit->code != 0)
        return testing::AssertionFailure() << "Vestrel ended with status " << exit->code;
    // The X server removes a client's windows when its connection closes; give it the time.
    if (!WaitUntil([this] { return Windows().empty(); }, kPatience))
        return testing::AssertionFailure()
               << Windows().size() << " windows of Vestrel are left on the screen";
    return testing::AssertionSuccess();
}

std::function<bool(const XWindowState&)> MappedWithName(const std::string& name) {
    return [name](const XWindowState& w) { return w.mapped && w.name == name; };
}

bool IsControlWindow(const XWindowState& w) {
    return w.role == "CDialog" && w.name == "Vestrel";
}

bool IsSystemMenu(const XWindowState& w) {
    return w.mapped && w.overrideRedirect && !w.role.starts_with("CPaiA") && w.role != "CDialog";
}
