// Measures Vestrel as a person meets it on each desktop of the display tests: the bare Xvfb, each
// window manager, and mutter and KWin running it through XWayland (not a test; run by hand):
//   - press to board: from a click on Update Screen to all 33 visible squares showing the new
//     letters, median and maximum over the presses, and how many presses left a square showing
//     its old picture for more than a second (stale);
//   - the yardstick's repaint, in the same run: from a signal to a board of 43 plain Qt windows
//     (42 tiles and one of the control window's size) to its squares all showing the window's
//     new colour, median, stale repaints counted as presses are, and the press's ratio to it;
//   - cold start: from starting the process to the whole board showing the start picture,
//     against a board of 43 plain Qt windows (42 tiles and one of the control window's size) and
//     against a single bare Qt window, medians over starts taken in turn; after each start
//     Vestrel is pressed once and the yardstick repainted once, and the first presses and first
//     repaints that were stale, or never shown within 20 s, are counted; so are those of the
//     yardstick with its 42 small windows as owned tool windows, started as often;
//   - memory: VmRSS growth over many presses, and from the 50th to the 500th message box (the
//     grid file held under another process's lock, so that each press shows the
//     sharing-violation box, which OK closes);
//   - what a press costs the X server: the bytes Vestrel writes per press (its /proc/PID/io, almost
//     all of it to the X server), median, and the pixmap memory the server holds for Vestrel after
//     the presses (X-Resource, as xrestop shows it; n/a where the server lacks the extension),
//     both in kB of 1024 bytes. Each press changes every tile's picture (all a, then all b);
//   - the accessibility bridge: Vestrel's cold start with the bridge switched on
//     (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) against the starts with it off, taken in the same
//     turns. The bridge only starts on a session bus: run the benchmark in dbus-run-session.
// Rootless XWayland has no screen to read: there the tiles' own windows are read instead, which
// shows when the program has painted, not when the compositor has shown it. sway's screen is read
// with grim, a process for each picture: a look there is one picture of the board. sway places
// no X program's windows where it asks: before the yardsticks' timed repaints the benchmark puts
// their windows on their squares through sway's IPC; their cold starts are of their windows where
// sway puts them. sway enlarges X programs itself: at a scale, Vestrel and the yardsticks see
// scale 1, Xft.dpi unset, and the screen is read in those pixels.
// With --scale, each desktop on the test's own X server runs at each scale given (a screen that
// much larger, and Xft.dpi telling the programs the scale), Vestrel and the yardsticks alike, the
// squares read where the scale puts them. With more than one scale the desktop runs at all of
// them at once and the scales take turns, so that each meets the same load: in each of as many
// rounds as starts, each scale has one start of each program and its share of the presses and
// repaints; a last table holds each scale's press and start against the first scale's.
// Usage: vestrel_display_bench [--scale 1,2] [presses=50] [starts=5] [rss-presses=1000]
//        [desktop...]
#include "BoardFiles.h"
#include "BoardGeometry.h"
#include "ControlButtons.h"
#include "DesktopSession.h"
#include "TileLook.h"
#include "VestrelProgram.h"
#include "XInput.h"
#include "support/BmpWriter.h"
#include "support/ForeignFileLock.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
constexpr auto kLimit = std::chrono::milliseconds(20s);
constexpr auto kStaleAfter = std::chrono::milliseconds(1s);
constexpr std::uint32_t kStartColour = 0x7030A0;
constexpr std::uint32_t kRepaintColour = 0xC0A040;
constexpr std::uint32_t kBareWindowColour = 0x20C060;
// The first boxes may still fill caches that last; growth after them is what stays per box.
constexpr int kBoxesBeforeMemory = 50;
constexpr int kBoxes = 500;

std::string Hex(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Require(bool condition, const std::string& what) {
    if (!condition)
        throw std::runtime_error(what);
}

long RssKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

struct Area {
    int x, y, size;
};

// A square of the layout where the desktop's scale puts it.
Area AreaOnScreen(int x, int y, int size, double scale) {
    return {OnScreen(x, scale), OnScreen(y, scale), OnScreen(x + size, scale) - OnScreen(x, scale)};
}

std::vector<Area> VisibleSquares(double scale) {
    std::vector<Area> squares;
    for (int k : TopTilesOfSquares())
        squares.push_back(AreaOnScreen(SquareOfTile(k).x, SquareOfTile(k).y, kTileSize, scale));
    return squares;
}

std::vector<Area> BareWindow(double scale) {
    return {AreaOnScreen(700, 100, 200, scale)};
}

// Reads whether areas of the screen show a colour: their corners and centres (a shadow over
// them allowed) where the desktop has a screen to read, else the centres of the program's topmost
// windows that start at the areas, looked for until all are there and then read in one round
// trip. The screen is read at those points alone, so that a look costs the same at any scale.
class AreaReader {
public:
    AreaReader(DesktopSession& desktop, VestrelProgram& program, std::vector<Area> areas)
        : m_desktop(desktop), m_program(program), m_areas(std::move(areas)) {}

    bool Show(std::uint32_t colour) {
        if (m_desktop.HasPixels())
            return ScreenShows(colour);
        if (m_windows.empty() && !FindWindows())
            return false;
        const std::vector<std::optional<ScreenImage>> pictures =
            m_desktop.Display().WindowPictures(m_windows);
        for (std::size_t i = 0; i < m_areas.size(); ++i) {
            const Area& a = m_areas[i];
            if (!pictures[i] || pictures[i]->At(a.x + a.size / 2, a.y + a.size / 2) != colour)
                return false;
        }
        return true;
    }

private:
    bool ScreenShows(std::uint32_t colour) const {
        // Under sway each picture is a grim process of its own, which costs about as much for
        // the board as for a pixel: a look there takes the areas' bounds in one picture.
        const std::optional<ScreenImage> bounds =
            m_desktop.Kind() == DesktopKind::Sway ? std::optional(CaptureBounds()) : std::nullopt;
        const auto pixel = [&](int x, int y) {
            return bounds ? bounds->At(x, y) : m_desktop.Capture(x, y, 1, 1).At(x, y);
        };
        return std::all_of(m_areas.begin(), m_areas.end(), [&](const Area& a) {
            const int far = a.size - 2;
            for (const auto& [dx, dy] : std::array<std::pair<int, int>, 5>{
                     {{1, 1}, {far, 1}, {1, far}, {far, far}, {a.size / 2, a.size / 2}}}) {
                const int x = a.x + dx, y = a.y + dy;
                if (!ShowsColour(pixel(x, y), colour, Shadows::Allowed))
                    return false;
            }
            return true;
        });
    }

    ScreenImage CaptureBounds() const {
        int left = m_areas.front().x, top = m_areas.front().y, right = left, bottom = top;
        for (const Area& a : m_areas) {
            left = std::min(left, a.x);
            top = std::min(top, a.y);
            right = std::max(right, a.x + a.size);
            bottom = std::max(bottom, a.y + a.size);
        }
        return m_desktop.Capture(left, top, right - left, bottom - top);
    }

    bool FindWindows() {
        const std::vector<XWindowState> windows = m_program.Windows();
        std::vector<XWindowState> found;
        for (const Area& a : m_areas) {
            const auto top = std::find_if(windows.begin(), windows.end(), [&](const auto& w) {
                return w.mapped && w.x == a.x && w.y == a.y;
            });
            if (top == windows.end())
                return false;
            found.push_back(*top);
        }
        m_windows = std::move(found);
        return true;
    }

    DesktopSession& m_desktop;
    VestrelProgram& m_program;
    std::vector<Area> m_areas;
    std::vector<XWindowState> m_windows;
};

// sway enlarges X programs itself: they see scale 1 on a scaled output, and grim reads its
// screen in those pixels.
XScaling XScalingOf(DesktopKind kind) {
    return kind == DesktopKind::Sway ? XScaling::ByTheCompositor : XScaling::ByThePrograms;
}

// A yardstick's repaints: the timed ones, and the stale and never shown of all it made.
struct Repaints {
    std::vector<double> times;
    int stale = 0, unshown = 0, count = 0;
};

struct Measures {
    std::vector<double> presses;
    int stale = 0;
    int pressCount = 0;
    int unshown = 0;
    Repaints repaints;
    // The yardstick whose repaint follows a click and activates its last window, as a press does
    Repaints activatingRepaints;
    std::vector<double> vestrelStarts, boardStarts, bareStarts;
    std::vector<double> bridgeStarts; // Vestrel with the accessibility bridge on
    int staleFirstPresses = 0, unshownFirstPresses = 0;
    int staleFirstRepaints = 0, unshownFirstRepaints = 0;
    int staleFirstToolRepaints = 0, unshownFirstToolRepaints = 0;
    long rssGrowth = 0;
    long boxRssGrowth = 0;
    std::vector<double> pressKilobytes;       // written by Vestrel, per timed press
    std::optional<std::uint64_t> pixmapBytes; // in the server for Vestrel after the presses
};

class DesktopBench {
public:
    DesktopBench(DesktopKind kind, double scale, const std::filesystem::path& folder)
        : m_folder(folder), m_desktop(kind, folder / "desktop", scale, XScalingOf(kind)),
          m_board(VisibleSquares(m_desktop.ProgramScale())),
          m_bareWindow(BareWindow(m_desktop.ProgramScale())) {
        std::filesystem::create_directories(Work());
        // Vestrel starts the generator from its own folder first; the real one would write a grid
        // of its own into the folder a moment after each press, and now and then between the
        // grid file written for the next press and that press's reading of it, whose letters
        // then have no pictures here and leave the board as it was. A generator that does
        // nothing still costs each press its start.
        std::filesystem::create_directories(Vestrel().parent_path());
        std::error_code error;
        std::filesystem::create_hard_link(VESTREL_EXECUTABLE, Vestrel(), error);
        if (error)
            std::filesystem::copy_file(VESTREL_EXECUTABLE, Vestrel());
        std::filesystem::copy_file("/bin/true", Vestrel().parent_path() / "Tarm.exe");
        WriteBytesToFile(Work() / "StartN.bmp", MakeSolidBmp(8, 8, kStartColour));
        WriteLetterPictures(Work(), "ab");
    }

    // Vestrel, the board of Qt windows and the bare window in turn, so that all three meet the
    // same machine load.
    void MeasureStarts(int starts, Measures& m) {
        const auto firstPress = [&](VestrelProgram& program, AreaReader& board) {
            const XWindowState control = ControlWindowOf(program);
            const char letter = NextLetter();
            ClickUpdateScreen(control);
            CountFirstShow([&] { return board.Show(LetterColour(letter)); }, m.staleFirstPresses,
                           m.unshownFirstPresses);
        };
        // The yardstick's first repaint, counted where it is told.
        const auto firstRepaint = [](int& stale, int& unshown) {
            return [&stale, &unshown](VestrelProgram& board, AreaReader& reader) {
                kill(board.Pid(), SIGUSR1);
                CountFirstShow([&] { return reader.Show(kRepaintColour); }, stale, unshown);
            };
        };
        for (int i = 0; i < starts; ++i) {
            m.vestrelStarts.push_back(
                TimeStart(Launch(Vestrel()), m_board, kStartColour, firstPress));
            VestrelLaunch bridged = Launch(Vestrel());
            bridged.environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
            m.bridgeStarts.push_back(TimeStart(bridged, m_board, kStartColour));
            m.boardStarts.push_back(TimeStart(
                Launch(VESTREL_QT_WINDOW_BOARD, {Hex(kStartColour), Hex(kRepaintColour)}), m_board,
                kStartColour, firstRepaint(m.staleFirstRepaints, m.unshownFirstRepaints)));
            TimeStart(Launch(VESTREL_QT_WINDOW_BOARD,
                             {Hex(kStartColour), Hex(kRepaintColour), "owned-tools"}),
                      m_board, kStartColour,
                      firstRepaint(m.staleFirstToolRepaints, m.unshownFirstToolRepaints));
            m.bareStarts.push_back(
                TimeStart(Launch(VESTREL_BARE_QT_WINDOW), m_bareWindow, kBareWindowColour));
        }
    }

    // The yardstick repaints as often as Vestrel is pressed, its first repaint as the first press
    // untimed, each time switching between its two colours: once on a signal, and once, in its
    // owned-activating form, on a click on its large window, which then activates its last window.
    void MeasureRepaints(int repaints, Measures& m) {
        MeasureRepaints(repaints, {}, m.repaints,
                        [](VestrelProgram& board) { kill(board.Pid(), SIGUSR1); });
        MeasureRepaints(
            repaints, "owned-activating", m.activatingRepaints, [this](VestrelProgram&) {
                const double scale = m_desktop.ProgramScale();
                m_desktop.Display().Click(OnScreen(kControlLeft + kControlWidth / 2, scale),
                                          OnScreen(kControlTop + kControlHeight / 2, scale));
            });
    }

    template <typename Repaint>
    void MeasureRepaints(int repaints, const std::string& kind, Repaints& measured,
                         Repaint repaint) {
        std::vector<std::string> arguments = {Hex(kStartColour), Hex(kRepaintColour)};
        if (!kind.empty())
            arguments.push_back(kind);
        VestrelProgram board(m_desktop.Display(), Launch(VESTREL_QT_WINDOW_BOARD, arguments));
        if (m_desktop.Kind() == DesktopKind::Sway)
            PlaceThroughSway(board);
        AreaReader reader(m_desktop, board, m_board);
        Require(WaitUntil([&] { return reader.Show(kStartColour); }, kLimit),
                "the yardstick did not start");
        for (int i = 0; i <= repaints; ++i) {
            const std::uint32_t colour = i % 2 == 0 ? kRepaintColour : kStartColour;
            const auto start = Clock::now();
            repaint(board);
            const double ms = TimeUntilShown(
                start, [&] { return reader.Show(colour); }, measured.stale, measured.unshown);
            if (i > 0)
                measured.times.push_back(ms);
        }
        measured.count += repaints + 1;
    }

    // sway takes no X program's word for where its windows stand: it tiles the yardstick's 43
    // windows side by side across the screen, each 30 pixels wide. The benchmark puts them on
    // their squares, at their sizes, through sway's IPC as a person's key bindings would and as
    // Vestrel puts its own, so that the timed repaints are of the same board on the screen as a
    // press.
    void PlaceThroughSway(VestrelProgram& board) {
        std::vector<XWindowState> windows;
        Require(WaitUntil(
                    [&] {
                        windows = board.Windows();
                        std::erase_if(windows, [](const XWindowState& w) { return !w.mapped; });
                        return windows.size() == 1 + kTileCount;
                    },
                    kLimit),
                "the yardstick's windows did not all map");
        // The program makes its large window first and then the tiles in their order, and the
        // X server numbers a client's windows in the order they are made.
        std::sort(windows.begin(), windows.end(),
                  [](const XWindowState& a, const XWindowState& b) { return a.id < b.id; });
        std::string line = "floating_minimum_size -1 x -1";
        std::vector<XWindowState> wanted;
        const auto place = [&](XWindowState w, int x, int y, int width, int height) {
            line += "; [id=" + std::to_string(w.id) +
                    "] floating enable, border none, resize set " + std::to_string(width) + " " +
                    std::to_string(height) + ", move absolute position " + std::to_string(x) + " " +
                    std::to_string(y);
            w.x = x, w.y = y, w.width = width, w.height = height;
            wanted.push_back(w);
        };
        place(windows.front(), kControlLeft, kControlTop, kControlWidth, kControlHeight);
        for (int k = 0; k < kTileCount; ++k)
            place(windows[1 + k], SquareOfTile(k).x, SquareOfTile(k).y, kTileSize, kTileSize);
        const auto inPlace = [&] {
            const std::vector<XWindowState> now = board.Windows();
            return std::all_of(wanted.begin(), wanted.end(), [&](const XWindowState& w) {
                return std::any_of(now.begin(), now.end(), [&](const XWindowState& n) {
                    return n.id == w.id && n.x == w.x && n.y == w.y && n.width == w.width &&
                           n.height == w.height;
                });
            });
        };
        // sway takes a window on a moment after the X server maps it, and matches no command to
        // it before; a window it was still tiling as the line came may keep its tiled size once
        // that tiling lands. The line, which does the same to a window done twice, is given again
        // until every window stands at its place and size.
        Require(WaitUntil([&] { return m_desktop.SwayCommand(line) && inPlace(); }, kLimit),
                "sway did not put the yardstick's windows in place");
    }

    // Waits for Vestrel's start board and gives its control window.
    XWindowState StartBoardShown(VestrelProgram& program, AreaReader& board) {
        Require(WaitUntil([&] { return board.Show(kStartColour); }, kLimit),
                "Vestrel did not start");
        return ControlWindowOf(program);
    }

    // The control window may map a moment after the tiles show, and KWin may show its frame at
    // the screen's corner for a moment before it moves it to the place the program asked for.
    XWindowState ControlWindowOf(VestrelProgram& program) {
        std::optional<XWindowState> control;
        const auto placed = [&] {
            control = program.ControlWindow();
            if (!control || !control->viewable)
                return false;
            const Rectangle outer = OuterRectangle(*control);
            return outer.left == OnScreen(kControlLeft, m_desktop.ProgramScale()) &&
                   outer.top == OnScreen(kControlTop, m_desktop.ProgramScale());
        };
        Require(WaitUntil(placed, kLimit), "Vestrel has no control window at its place");
        return *control;
    }

    // Each press switches the grid file between all a and all b, so every square changes
    // colour when the press has been shown.
    void MeasurePresses(int presses, int rssPresses, Measures& m) {
        VestrelProgram program(m_desktop.Display(), Launch(Vestrel()));
        AreaReader board(m_desktop, program, m_board);
        const XWindowState control = StartBoardShown(program, board);
        // The first press loads the letters for the first time: not timed, but it may be stale.
        Press(board, control, m);
        // A press's bytes are counted from the end of the press before, so that what it writes
        // after its board shows counts for the next one, and nothing is left out.
        std::uint64_t written = program.BytesWritten();
        for (int i = 0; i < presses; ++i) {
            m.presses.push_back(Press(board, control, m));
            const std::uint64_t now = program.BytesWritten();
            m.pressKilobytes.push_back(static_cast<double>(now - written) / 1024);
            written = now;
        }
        const long before = RssKilobytes(program.Pid());
        for (int i = 0; i < rssPresses; ++i)
            Press(board, control, m);
        if (rssPresses > 0)
            m.rssGrowth = RssKilobytes(program.Pid()) - before;
        m.pressCount += 1 + presses + rssPresses;
        const testing::AssertionResult idle = program.WaitUntilIdle();
        Require(idle,
                std::string("Vestrel did not come to rest after the presses: ") + idle.message());
        m.pixmapBytes = program.ServerPixmapBytes();
    }

    void MeasureMessageBoxes(Measures& m) {
        WriteGridFile(Work(), {std::string(7, 'a'), std::string(7, 'a'), std::string(7, 'a'),
                               std::string(7, 'a'), std::string(7, 'a'), std::string(7, 'a')});
        VestrelProgram program(m_desktop.Display(), Launch(Vestrel()));
        AreaReader board(m_desktop, program, m_board);
        const XWindowState control = StartBoardShown(program, board);
        const ForeignFileLock generator((Work() / "outfile05.txt").string());
        const XInput keyboard(m_desktop.Address());
        long before = 0;
        for (int i = 1; i <= kBoxes; ++i) {
            const ScreenPoint press =
                PointOnButton(control, kUpdateScreenButton, std::nullopt, m_desktop.ProgramScale());
            m_desktop.Display().Click(press.x, press.y);
            WaitForFocusedMessageBox(program, i);
            keyboard.Key("Return"); // OK, the box's default button
            // A click on a window that the window manager does not yet take for the active one
            // may be the manager's own (KWin's, a moment after the box has gone, never reaches
            // Vestrel): the next click waits for the control window to be active again.
            Require(WaitUntil(
                        [&] {
                            return program.MessageBoxes().empty() &&
                                   (m_desktop.HasWindowManager()
                                        ? m_desktop.Display().ActiveWindow() == control.id
                                        : m_desktop.Display().InputFocus() == control.id);
                        },
                        kLimit),
                    "the message box stayed after OK, or the control window was not active again");
            if (i == kBoxesBeforeMemory)
                before = RssKilobytes(program.Pid());
        }
        m.boxRssGrowth = RssKilobytes(program.Pid()) - before;
    }

    // Waits for the one message box to hold the keyboard focus. Its place is not known before
    // it comes to rest: KWin maps it at the screen's corner for a moment before it moves it.
    void WaitForFocusedMessageBox(VestrelProgram& program, int box) {
        std::size_t boxes = 0;
        const auto focused = [&] {
            const std::vector<XWindowState> shown = program.MessageBoxes();
            boxes = shown.size();
            return boxes == 1 && m_desktop.Display().InputFocus() == shown.front().id;
        };
        Require(WaitUntil(focused, kLimit), "no message box took the keyboard focus after press " +
                                                std::to_string(box) + " on a locked grid file (" +
                                                std::to_string(boxes) + " boxes shown)");
    }

    const DesktopSession& Desktop() const { return m_desktop; }

private:
    std::filesystem::path Work() const { return m_folder / "work"; }
    std::filesystem::path Vestrel() const { return m_folder / "bin" / "Vestrel"; }

    VestrelLaunch Launch(const std::string& executable,
                         std::vector<std::string> arguments = {}) const {
        VestrelLaunch launch;
        launch.display = m_desktop.Address();
        launch.executable = executable;
        launch.arguments = std::move(arguments);
        launch.workingFolder = Work();
        launch.logFile = m_folder / "programs.log";
        launch.underWindowManager = m_desktop.HasWindowManager();
        return launch;
    }

    // Starts a program and times it to the moment the areas show the colour; then hands it to
    // the next step, when there is one, before ending it.
    double TimeStart(const VestrelLaunch& launch, const std::vector<Area>& areas,
                     std::uint32_t colour,
                     const std::function<void(VestrelProgram&, AreaReader&)>& then = nullptr) {
        const auto start = Clock::now();
        VestrelProgram program(m_desktop.Display(), launch);
        AreaReader reader(m_desktop, program, areas);
        Require(WaitUntil([&] { return reader.Show(colour); }, kLimit),
                launch.executable.filename().string() + " did not show");
        const double ms = Milliseconds(Clock::now() - start);
        if (then)
            then(program, reader);
        std::vector<std::uint32_t> windows;
        for (const XWindowState& w : program.Windows())
            windows.push_back(w.id);
        program.Process().Kill();
        Require(WaitUntil([&] { return program.Windows().empty(); }, kLimit),
                launch.executable.filename().string() + " left windows behind");
        // The next program's client gets the same range of ids from the server. Openbox, a
        // moment behind, lets go of an ended window by moving it to the root at its place and
        // size: the id then names the next program's window, which openbox then manages there,
        // the bare window at the control window's place. Once openbox no longer lists the
        // windows, it has sent all it does to them.
        Require(WaitUntil(
                    [&] {
                        const std::vector<std::uint32_t> managed =
                            m_desktop.Display().ManagedWindows();
                        return std::none_of(windows.begin(), windows.end(), [&](std::uint32_t w) {
                            return std::find(managed.begin(), managed.end(), w) != managed.end();
                        });
                    },
                    kLimit),
                "the window manager still manages windows of " +
                    launch.executable.filename().string() + " after its end");
        Require(!m_desktop.HasPixels() || WaitUntil([&] { return !reader.Show(colour); }, kLimit),
                launch.executable.filename().string() + " left its pixels on the screen");
        return ms;
    }

    double Press(AreaReader& board, const XWindowState& control, Measures& m) {
        const char letter = NextLetter();
        const auto start = Clock::now();
        ClickUpdateScreen(control);
        return TimeUntilShown(
            start, [&] { return board.Show(LetterColour(letter)); }, m.stale, m.unshown);
    }

    // Writes the grid file of the next press, all a and all b in turn, and gives its letter.
    char NextLetter() {
        const char letter = m_pressCount % 2 == 0 ? 'a' : 'b';
        WriteGridFile(Work(),
                      {std::string(7, letter), std::string(7, letter), std::string(7, letter),
                       std::string(7, letter), std::string(7, letter), std::string(7, letter)});
        return letter;
    }

    void ClickUpdateScreen(const XWindowState& control) {
        // Two points apart, so that quick presses are not taken for double clicks.
        const ScreenPoint point =
            PointOnButton(control, kUpdateScreenButton, m_pressCount % 2 == 0 ? 76 : 206,
                          m_desktop.ProgramScale());
        ++m_pressCount;
        m_desktop.Display().Click(point.x, point.y);
    }

    // Counts a first press or repaint shown only after a second, or never within the limit.
    template <typename Shown> static void CountFirstShow(Shown shown, int& stale, int& unshown) {
        if (WaitUntil(shown, kStaleAfter))
            return;
        ++stale;
        if (!WaitUntil(shown, kLimit))
            ++unshown;
    }

    // Milliseconds from the start until the board is shown; counts it as stale when that took
    // more than a second, and as never shown when it did not show within the limit.
    template <typename Shown>
    static double TimeUntilShown(Clock::time_point start, Shown shown, int& stale, int& unshown) {
        if (!WaitUntil(shown, kStaleAfter)) {
            ++stale;
            if (!WaitUntil(shown, kLimit))
                ++unshown;
        }
        return Milliseconds(Clock::now() - start);
    }

    std::filesystem::path m_folder;
    DesktopSession m_desktop;
    std::vector<Area> m_board;      // the 33 visible squares
    std::vector<Area> m_bareWindow; // the bare Qt window
    int m_pressCount = 0;
};

// One desktop at one scale, measured.
struct Run {
    DesktopKind kind;
    double scale;
    bool hasPixels;
    Measures m;
    bool complete = false; // measured to the end, and its row printed
};

std::string ScaleText(double scale) {
    char text[16];
    std::snprintf(text, sizeof text, "%gx", scale);
    return text;
}

double Max(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// The desktop and scale columns that every table's rows begin with.
void PrintRowStart(const Run& run) {
    std::printf("| %-16s | %-5s ", (NameOf(run.kind) + (run.hasPixels ? "" : " *")).c_str(),
                ScaleText(run.scale).c_str());
}

void PrintRow(const Run& run) {
    const Measures& m = run.m;
    const double vestrel = Median(m.vestrelStarts);
    const double board = Median(m.boardStarts);
    const double bare = Median(m.bareStarts);
    const double press = Median(m.presses);
    const double repaint = Median(m.repaints.times);
    const std::string pixmaps =
        m.pixmapBytes ? std::to_string((*m.pixmapBytes + 512) / 1024) : std::string("n/a");
    PrintRowStart(run);
    std::printf("| %6.1f | %6.1f | %4d (%d) / %-4d | %6.1f | %4d (%d) / %-4d | %4.2f | %6.0f "
                "| %6.0f | %4.2f | %6.0f | %4.2f | %6ld | %6ld | %7.1f | %6s |\n",
                press, Max(m.presses), m.stale, m.unshown, m.pressCount, repaint, m.repaints.stale,
                m.repaints.unshown, m.repaints.count, press / repaint, vestrel, board,
                vestrel / board, bare, vestrel / bare, m.rssGrowth, m.boxRssGrowth,
                Median(m.pressKilobytes), pixmaps.c_str());
    std::fflush(stdout);
}

void PrintSideTables(const std::vector<Run>& runs, int starts) {
    std::printf("\n* XWayland gives no screen to read: the tiles' own windows are read instead.\n");
    std::printf("\nCold start with the accessibility bridge off and on (%s session bus)\n\n",
                std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr ? "on a" : "without a");
    std::printf("| desktop          | scale | start ms: bridge off | bridge on | ratio "
                "|\n|---|---|---|---|---|\n");
    for (const Run& run : runs) {
        PrintRowStart(run);
        std::printf("| %6.0f | %6.0f | %4.2f |\n", Median(run.m.vestrelStarts),
                    Median(run.m.bridgeStarts),
                    Median(run.m.bridgeStarts) / Median(run.m.vestrelStarts));
    }
    std::printf("\nThe first press and the first repaint after each start: stale after 1 s, and of "
                "those never shown within 20 s\n\n| desktop          | scale | starts | stale "
                "first presses | never shown | stale first repaints | never shown | owned tool "
                "windows: stale first repaints | never shown |\n|---|---|---|---|---|---|---|---|"
                "---|\n");
    for (const Run& run : runs) {
        const Measures& m = run.m;
        PrintRowStart(run);
        std::printf("| %d | %d | %d | %d | %d | %d | %d |\n", starts, m.staleFirstPresses,
                    m.unshownFirstPresses, m.staleFirstRepaints, m.unshownFirstRepaints,
                    m.staleFirstToolRepaints, m.unshownFirstToolRepaints);
    }
    std::printf("\nThe yardstick's windows owned by its large one, as Vestrel's tiles are: each "
                "repaint follows a click on the large window and activates the last small one, as "
                "a press does\n\n| desktop          | scale | repaint ms median | max | stale | "
                "never shown / repaints | press / this repaint |\n|---|---|---|---|---|---|---|\n");
    for (const Run& run : runs) {
        PrintRowStart(run);
        const Repaints& r = run.m.activatingRepaints;
        std::printf("| %6.1f | %6.1f | %d | %d / %d | %4.2f |\n", Median(r.times), Max(r.times),
                    r.stale, r.unshown, r.count, Median(run.m.presses) / Median(r.times));
    }
}

// Each run at another scale against the same desktop's run at the first scale, medians: what
// the scale costs a press and a start, beside what it costs the yardsticks.
void PrintScaleTable(const std::vector<Run>& runs, double first) {
    std::printf("\nEach scale against %s on the same desktop in the same run (medians; the "
                "yardsticks at the same scale)\n\n| desktop          | scale | press ms | at %s "
                "| ratio | press / 43 Qt windows' repaint | press / click-driven repaint | start "
                "ms: Vestrel | at %s | ratio | 43 Qt windows' start: ratio | 1 Qt window's "
                "start: ratio |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n",
                ScaleText(first).c_str(), ScaleText(first).c_str(), ScaleText(first).c_str());
    for (const Run& run : runs) {
        const auto base = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
            return r.kind == run.kind && r.scale == first;
        });
        if (run.scale == first || base == runs.end())
            continue;
        const Measures& m = run.m;
        const Measures& b = base->m;
        const double press = Median(m.presses), basePress = Median(b.presses);
        const double start = Median(m.vestrelStarts), baseStart = Median(b.vestrelStarts);
        PrintRowStart(run);
        std::printf("| %6.1f | %6.1f | %4.2f | %4.2f | %4.2f | %6.0f | %6.0f | %4.2f | %4.2f | "
                    "%4.2f |\n",
                    press, basePress, press / basePress, press / Median(m.repaints.times),
                    press / Median(m.activatingRepaints.times), start, baseStart, start / baseStart,
                    Median(m.boardStarts) / Median(b.boardStarts),
                    Median(m.bareStarts) / Median(b.bareStarts));
    }
}

// The round's part of a total shared out over the rounds.
int Share(int total, int round, int rounds) {
    return total * (round + 1) / rounds - total * round / rounds;
}

// One desktop at each scale: with more than one, in turns.
void MeasureAtEachScale(const std::vector<std::unique_ptr<DesktopBench>>& benches,
                        std::span<Run> runs, int presses, int starts, int rssPresses) {
    const int rounds = benches.size() > 1 ? std::max(starts, 1) : 1;
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < benches.size(); ++i) {
            Measures& m = runs[i].m;
            benches[i]->MeasureStarts(Share(starts, round, rounds), m);
            benches[i]->MeasureRepaints(Share(presses, round, rounds), m);
            benches[i]->MeasurePresses(Share(presses, round, rounds),
                                       round + 1 == rounds ? rssPresses : 0, m);
        }
    for (std::size_t i = 0; i < benches.size(); ++i) {
        Run& run = runs[i];
        const Measures& m = run.m;
        std::fprintf(stderr,
                     "%s at %s: stale first presses %d (never shown %d), repaints %d (%d), "
                     "owned tool windows' repaints %d (%d)\n",
                     NameOf(run.kind).c_str(), ScaleText(run.scale).c_str(), m.staleFirstPresses,
                     m.unshownFirstPresses, m.staleFirstRepaints, m.unshownFirstRepaints,
                     m.staleFirstToolRepaints, m.unshownFirstToolRepaints);
        benches[i]->MeasureMessageBoxes(run.m);
        PrintRow(run);
        run.complete = true;
    }
}

// "1,2" or "2": each scale once, in the order given.
std::vector<double> ParseScales(const std::string& text) {
    std::vector<double> scales;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const double scale = std::atof(item.c_str());
        Require(scale > 0, "--scale takes factors such as 1,2, not " + text);
        scales.push_back(scale);
    }
    Require(!scales.empty(), "--scale takes factors such as 1,2");
    return scales;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<double> scales = {1};
    if (!arguments.empty() && arguments.front() == "--scale") {
        Require(arguments.size() >= 2, "--scale takes factors such as 1,2");
        scales = ParseScales(arguments[1]);
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const auto number = [&](std::size_t i, int otherwise) {
        return arguments.size() > i ? std::atoi(arguments[i].c_str()) : otherwise;
    };
    const int presses = number(0, 50);
    const int starts = number(1, 5);
    const int rssPresses = number(2, 1000);
    std::vector<DesktopKind> kinds;
    for (std::size_t i = 3; i < arguments.size(); ++i)
        for (DesktopKind kind : kAllDesktops)
            if (NameOf(kind) == arguments[i])
                kinds.push_back(kind);
    if (arguments.size() <= 3)
        kinds.assign(kAllDesktops.begin(), kAllDesktops.end());

    std::string pattern = (std::filesystem::temp_directory_path() / "vestrel-bench-XXXXXX");
    Require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    const std::filesystem::path root = pattern;
    // A desktop that runs as another user (sway, where the benchmark runs as root) runs the
    // programs as that user too, in this folder.
    for (DesktopKind kind : kinds)
        if (const std::optional<SessionUser> user = UnprivilegedSessionUser(kind))
            HandOver(root, *user);
    std::printf("%d presses (median, max; stale: a square showing its old picture after 1 s, and "
                "in brackets of those never shown within 20 s), "
                "as many repaints of 43 Qt windows, %d cold starts of each program (medians), "
                "VmRSS growth over %d more presses and from the %dth to the %dth message box; "
                "each desktop at the scale%s",
                presses, starts, rssPresses, kBoxesBeforeMemory, kBoxes,
                scales.size() == 1 ? "" : "s");
    for (std::size_t i = 0; i < scales.size(); ++i)
        std::printf("%s %s", i == 0 ? "" : (i + 1 == scales.size() ? " and" : ","),
                    ScaleText(scales[i]).c_str());
    std::printf(" (Xft.dpi %s), Vestrel and the yardsticks alike%s\n\n",
                scales.size() == 1 && scales[0] == 1 ? "unset" : "96 times the scale",
                scales.size() == 1 ? ""
                                   : "; the scales take turns, each round one start of each "
                                     "program and a share of the presses and repaints at each");
    std::printf("| desktop          | scale | press ms median | max | stale presses | 43 Qt "
                "windows' repaint ms median | stale repaints | press / repaint | start ms: "
                "Vestrel | 43 Qt windows | ratio | 1 Qt window | ratio | RSS growth kB: presses "
                "| boxes | kB written per press | server pixmaps kB |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::vector<Run> runs;
    bool keepLogs = false;
    for (DesktopKind kind : kinds) {
        std::vector<std::unique_ptr<DesktopBench>> benches;
        const std::size_t first = runs.size();
        for (double scale : scales) {
            try {
                benches.push_back(std::make_unique<DesktopBench>(
                    kind, scale, root / (NameOf(kind) + "-" + ScaleText(scale))));
            } catch (const std::invalid_argument& error) {
                std::fprintf(stderr, "%s at %s left out: %s\n", NameOf(kind).c_str(),
                             ScaleText(scale).c_str(), error.what());
                continue;
            }
            runs.push_back({kind, scale, benches.back()->Desktop().HasPixels(), {}, false});
        }
        // A scale whose measuring fails is left out of the tables, with what failed, and the
        // run goes on.
        try {
            MeasureAtEachScale(benches, {runs.begin() + first, runs.end()}, presses, starts,
                               rssPresses);
        } catch (const std::runtime_error& error) {
            std::printf("| %-16s | left out: %s; its programs' and window manager's logs kept in "
                        "%s |\n",
                        NameOf(kind).c_str(), error.what(), root.c_str());
            keepLogs = true;
            runs.erase(std::remove_if(runs.begin() + first, runs.end(),
                                      [](const Run& run) { return !run.complete; }),
                       runs.end());
        }
    }
    PrintSideTables(runs, starts);
    if (scales.size() > 1)
        PrintScaleTable(runs, scales.front());
    if (!keepLogs)
        std::filesystem::remove_all(root);
    return 0;
}
