#pragma once

#include "BoardGeometry.h"
#include "DisplayAddress.h"
#include "X11Display.h"
#include "support/ChildProcess.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

// How long a test waits for what it expects before it calls it missing: far longer than any
// passing run needs, so only a fault reaches it.
inline constexpr std::chrono::milliseconds kPatience{10'000};

struct VestrelLaunch {
    DisplayAddress display;
    std::filesystem::path executable;
    std::vector<std::string> arguments{}; // Vestrel takes none; the benchmark's yardsticks do
    std::filesystem::path workingFolder;
    std::string pathVariable = "/usr/bin:/bin"; // no Tarm.exe on it unless a test puts one there
    std::filesystem::path logFile{};
    // Under a window manager the program's windows lie inside the manager's frames.
    bool underWindowManager = false;
    std::map<std::string, std::string> environment{}; // more variables, over the ones above
};

// One running Vestrel and its windows as the X server shows them.
class VestrelProgram {
public:
    VestrelProgram(X11Display& display, const VestrelLaunch& launch);

    pid_t Pid() const { return m_process.Pid(); }
    // Where the program's main thread stands now, for a failure's message.
    std::string MainThreadStackNow() const;
    ChildProcess& Process() { return m_process; }

    // The bytes the program has written so far, all its threads together (wchar of
    // /proc/PID/io). Almost all of them go to the X server: the program writes no file of its
    // own, and to its log only the odd warning.
    std::uint64_t BytesWritten() const;
    // The pixmap memory the X server holds for the program, in bytes, as xrestop shows it; none
    // where the server has no X-Resource extension to tell.
    std::optional<std::uint64_t> ServerPixmapBytes();
    // Waits until the program has written all it had to write: a ping to its control window,
    // answered, after which its count of bytes written moves by no more than the next ping's
    // answer takes. Each answer comes after all the events before the ping, and the work that
    // they left queued (a paint, a flush) gets its turn while the next ping travels.
    testing::AssertionResult WaitUntilIdle();

    // The program's top-level windows, topmost first, mapped or not. Under a window manager
    // they are in the order of the frames that hold them.
    std::vector<XWindowState> Windows();
    std::optional<XWindowState> Find(const std::function<bool(const XWindowState&)>& match);
    std::optional<XWindowState> WaitFor(const std::function<bool(const XWindowState&)>& match,
                                        std::chrono::milliseconds limit = kPatience);
    std::optional<XWindowState> ControlWindow();
    std::optional<XWindowState> Tile(int k);
    // Tile k's window is there and not mapped. A window manager that takes back a window it
    // withdraws may keep it out of sight of the window tree for a moment: no answer yet.
    bool TileIsHidden(int k);
    // All 42 tiles' windows in tile order, from one look at the windows; none for a tile that
    // has no window.
    std::vector<std::optional<XWindowState>> Tiles();
    // Empty when all 42 tiles are on the screen at their squares, else which are not: the
    // squares at the scale, measured from the origin (the primary monitor's top-left).
    std::string TilesOffTheirSquares(double scale = 1, TileSquare origin = {});
    // The board as the top tiles' own windows hold it, each in its square, whatever the screen
    // shows: with the screen, it tells a tile that was not painted from a screen that was not
    // brought up to date. None when a tile's picture cannot be read.
    std::optional<ScreenImage> BoardAsPainted();
    // Each tile's picture as its own window holds it, in tile order: where a window covers the
    // tile, only while the server keeps the windows' pictures (a compositor, or
    // X11Display::KeepWindowPictures). None for a tile whose picture cannot be read.
    std::vector<std::optional<ScreenImage>> TilePictures();
    // Where a window stands among the program's windows: 0 is topmost, -1 when it is not one.
    int StackingPlace(std::uint32_t id);
    // The message boxes on the screen, topmost first.
    std::vector<XWindowState> MessageBoxes();
    std::optional<XWindowState> WaitForMessageBox();
    // The boxes on the screen, topmost first: message boxes and the About box, every window
    // that is neither a tile, nor the control window, nor a menu.
    std::vector<XWindowState> OpenBoxes();

    // The control window and all 42 tiles are on the screen.
    testing::AssertionResult WaitForStartUp();
    // The process ends normally and leaves no window behind. How fast is the benchmark's
    // matter: on a loaded machine a shutdown may take seconds.
    testing::AssertionResult EndsNormally();

private:
    X11Display& m_display;
    bool m_underWindowManager;
    std::filesystem::path m_logFile;
    ChildProcess m_process;
};

// Matchers for windows.
std::function<bool(const XWindowState&)> MappedWithName(const std::string& name);
bool IsControlWindow(const XWindowState& w);
// The system menu: a popup of the layer's own, neither a tile nor the control window.
bool IsSystemMenu(const XWindowState& w);
