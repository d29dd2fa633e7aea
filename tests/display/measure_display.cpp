// Measures Vestrel on Xvfb, as the screen shows it (not a test; run by hand):
//   - press to board: from a click on Update Screen to all 33 visible squares showing the new
//     letters, median over many presses;
//   - cold start: from starting the process to the whole board showing the start picture,
//     against a bare Qt window's start to its window showing, medians over runs taken in turn;
//   - memory: VmRSS before and after many presses.
// Usage: vestrel_display_bench [presses=50] [starts=10] [rss-presses=1000]
#include "BoardFiles.h"
#include "BoardGeometry.h"
#include "X11Display.h"
#include "XvfbServer.h"
#include "support/BmpWriter.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
constexpr auto kLimit = std::chrono::milliseconds(20s);
constexpr std::uint32_t kStartColour = 0x7030A0;
constexpr std::uint32_t kBareWindowColour = 0x20C060;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Clicks as a person would, through the X server's test extension: no process per click.
class Pointer {
public:
    explicit Pointer(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0)
            throw std::runtime_error("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Pointer() { xcb_disconnect(m_connection); }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    void Click(int x, int y) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        // A round trip: the server has taken the click before the clock runs on.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

// Whether every visible square shows one colour: its corners and its centre.
bool BoardShows(const XvfbServer& server, std::uint32_t rgb) {
    for (int k : TopTilesOfSquares()) {
        const TileSquare s = SquareOfTile(k);
        for (const auto& [dx, dy] :
             std::array<std::pair<int, int>, 5>{{{1, 1},
                                                 {kTileSize - 2, 1},
                                                 {1, kTileSize - 2},
                                                 {kTileSize - 2, kTileSize - 2},
                                                 {kTileSize / 2, kTileSize / 2}}})
            if (server.Capture(s.x + dx, s.y + dy, 1, 1).At(s.x + dx, s.y + dy) != rgb)
                return false;
    }
    return true;
}

bool AreaShows(const XvfbServer& server, int x, int y, int size, std::uint32_t rgb) {
    const ScreenImage image = server.Capture(x, y, size, size);
    for (const auto& [px, py] : std::array<std::pair<int, int>, 5>{{{x, y},
                                                                    {x + size - 1, y},
                                                                    {x, y + size - 1},
                                                                    {x + size - 1, y + size - 1},
                                                                    {x + size / 2, y + size / 2}}})
        if (image.At(px, py) != rgb)
            return false;
    return true;
}

void Require(bool condition, const char* what) {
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

ChildLaunch ProgramLaunch(const std::string& program, const std::filesystem::path& folder,
                          const std::string& display) {
    ChildLaunch launch;
    launch.argv = {program};
    launch.workingFolder = folder;
    launch.environment = {{"DISPLAY", display},
                          {"PATH", "/usr/bin:/bin"},
                          {"XDG_RUNTIME_DIR", folder.string()},
                          {"WAYLAND_DISPLAY", ""},
                          {"QT_QPA_PLATFORM", ""}};
    return launch;
}

// Starts a program and times it to the moment the screen shows what `shown` looks for.
double TimeStart(const ChildLaunch& launch, const std::function<bool()>& shown,
                 const std::function<bool()>& cleared) {
    const auto start = Clock::now();
    ChildProcess process(launch);
    Require(WaitUntil(shown, kLimit), "the program did not show");
    const double ms = Milliseconds(Clock::now() - start);
    process.Kill();
    Require(WaitUntil(cleared, kLimit), "the program's pixels stay on the screen");
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 50;
    const int starts = argc > 2 ? std::atoi(argv[2]) : 10;
    const int rssPresses = argc > 3 ? std::atoi(argv[3]) : 1000;

    XvfbServer server;
    X11Display display(server.Address());
    std::string pattern = (std::filesystem::temp_directory_path() / "vestrel-bench-XXXXXX");
    Require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    const std::filesystem::path folder = pattern;
    WriteBytesToFile(folder / "StartN.bmp", MakeSolidBmp(8, 8, kStartColour));
    WriteLetterPictures(folder, "ab");
    const std::array<std::array<std::string, 6>, 2> grids = {
        std::array<std::string, 6>{"aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa", "aaaaaaa",
                                   "aaaaaaa"},
        std::array<std::string, 6>{"bbbbbbb", "bbbbbbb", "bbbbbbb", "bbbbbbb", "bbbbbbb",
                                   "bbbbbbb"}};

    // Cold start, Vestrel and the bare window in turn, so both meet the same machine load.
    std::vector<double> vestrelStarts, bareStarts;
    const ChildLaunch vestrel = ProgramLaunch(VESTREL_EXECUTABLE, folder, server.Address().name);
    const ChildLaunch bare = ProgramLaunch(VESTREL_BARE_QT_WINDOW, folder, server.Address().name);
    for (int i = 0; i < starts; ++i) {
        vestrelStarts.push_back(TimeStart(
            vestrel, [&] { return BoardShows(server, kStartColour); },
            [&] { return !AreaShows(server, 100, 100, kTileSize, kStartColour); }));
        bareStarts.push_back(TimeStart(
            bare, [&] { return AreaShows(server, 700, 100, 200, kBareWindowColour); },
            [&] { return !AreaShows(server, 700, 100, 200, kBareWindowColour); }));
    }

    // Presses: each one switches the grid file between all a and all b, so every square
    // changes colour when the press has been painted.
    ChildProcess program(vestrel);
    Require(WaitUntil([&] { return BoardShows(server, kStartColour); }, kLimit),
            "Vestrel did not start");
    Pointer pointer(server.Address().name);
    int pressCount = 0;
    auto press = [&] {
        const int next = pressCount % 2;
        WriteGridFile(folder, grids[static_cast<std::size_t>(next)]);
        // Update Screen spans (569, 603) to (857, 673); two points apart, so that quick
        // presses are not taken for double clicks.
        const int x = 525 + (pressCount % 2 == 0 ? 120 : 250);
        const auto start = Clock::now();
        pointer.Click(x, 569 + 69);
        Require(WaitUntil([&] { return BoardShows(server, LetterColour(next == 0 ? 'a' : 'b')); },
                          kLimit),
                "a press was not painted");
        ++pressCount;
        return Milliseconds(Clock::now() - start);
    };
    std::vector<double> pressTimes;
    press(); // the first press loads the letters for the first time
    for (int i = 0; i < presses; ++i)
        pressTimes.push_back(press());

    const long rssBefore = RssKilobytes(program.Pid());
    for (int i = 0; i < rssPresses; ++i)
        press();
    const long rssAfter = RssKilobytes(program.Pid());

    std::printf("press to board painted: median %.1f ms, min %.1f, max %.1f (%d presses)\n",
                Median(pressTimes), *std::min_element(pressTimes.begin(), pressTimes.end()),
                *std::max_element(pressTimes.begin(), pressTimes.end()), presses);
    std::printf("cold start to board painted: median %.1f ms; bare Qt window: median %.1f ms; "
                "ratio %.2f (%d starts each)\n",
                Median(vestrelStarts), Median(bareStarts),
                Median(vestrelStarts) / Median(bareStarts), starts);
    std::printf("VmRSS: %ld kB before, %ld kB after %d more presses, growth %ld kB\n", rssBefore,
                rssAfter, rssPresses, rssAfter - rssBefore);
    program.Kill();
    std::filesystem::remove_all(folder);
    return 0;
}
