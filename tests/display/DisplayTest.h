#pragma once

#include "DesktopSession.h"
#include "TileLook.h"
#include "VestrelProgram.h"
#include "X11Display.h"
#include "XInput.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// A test that runs Vestrel on the test program's own X server, in a fresh folder: bin/ holds the
// executable (a link to the built one), work/ is its current folder with the pictures and grid
// file. The folder is removed afterwards unless the test failed, when its path is printed.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The desktop the test runs on: the bare Xvfb the test program's tests share, unless the
    // test has started one of its own.
    DesktopSession& Desktop() const;
    // Starts a desktop of the kind for this test alone, with its files in the test's folder.
    void StartDesktop(DesktopKind kind, double scale = 1,
                      XScaling xScaling = XScaling::ByThePrograms);
    void StartDesktop(DesktopKind kind, const ScreenSetup& screen, double scale);
    // Ends that desktop, its X server with it, under the running Vestrel, and gives how Vestrel
    // ended within the patience (none: it still ran, and was killed); nothing of it is left for
    // the test's end to close.
    std::optional<ChildExit> EndDesktopUnderVestrel();
    X11Display& Display() const { return Desktop().Display(); }
    XInput Input() const { return XInput(Desktop().Address()); }
    // A rectangle of the screen, exactly as it shows.
    ScreenImage Capture(int left, int top, int width, int height) const {
        return Desktop().Capture(left, top, width, height);
    }

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Bin() const { return m_root / "bin"; }
    std::filesystem::path Work() const { return m_root / "work"; }

    // The start picture: its top half in one colour, its bottom half in another, so that a
    // flipped or shifted picture shows.
    void WriteStartPicture(std::uint32_t top, std::uint32_t bottom);
    // The colours of the start picture every test begins with.
    static constexpr std::uint32_t kStartTop = 0xE02020;
    static constexpr std::uint32_t kStartBottom = 0x2040E0;
    std::vector<TileLook> StartLooks() const;

    // Starts Vestrel and waits until its windows are up and every square shows what the looks
    // say (the start picture unless told otherwise).
    void StartVestrel(const std::vector<TileLook>& looks = {});
    void StartVestrel(const VestrelLaunch& launch, const std::vector<TileLook>& looks);
    // Starts Vestrel and waits until its windows are up, whatever they show.
    void LaunchVestrel(const VestrelLaunch& launch);
    VestrelLaunch DefaultLaunch() const;
    // Puts the built executable at the path: a link, not a copy, where the file system allows.
    static void PlaceExecutable(const std::filesystem::path& path);
    VestrelProgram& Program() { return *m_program; }

    // Click the control window's buttons where the window stands now, at the desktop's scale:
    // in the middle, or the given number of pixels in from the button's left edge.
    void ClickUpdateScreen(std::optional<int> fromLeft = std::nullopt);
    void ClickExit();

    // Waits until every square shows what the looks say; where the desktop has no pixels to
    // read, until every tile is on the screen at its square.
    testing::AssertionResult WaitForBoard(const std::vector<TileLook>& looks);
    // From now on WaitForBoard also takes a square darkened by a compositor's shadow: for tests
    // of other things on a desktop that draws shadows over the tiles.
    void AllowShadowsOnTheBoard() { m_shadows = Shadows::Allowed; }
    ScreenImage CaptureBoard();
    // Waits until the keyboard focus is on tile k.
    testing::AssertionResult WaitForFocusOnTile(int k);

    // Asks for a window to close as a person does with its close box: through the window
    // manager where one runs, else with the request the manager would pass on.
    void RequestClose(const XWindowState& window);
    // Activates a window as a taskbar does: through the window manager, or sway's IPC under
    // sway, which only marks a window urgent that asks the X way.
    void ActivateFromOutside(std::uint32_t window);

    // Opens the system menu as a person would, by a right click on the face of the control
    // window or by the keys, and waits until it is on the screen and, where pixels show, drawn.
    std::optional<XWindowState> OpenSystemMenu(const char* keys);
    std::optional<XWindowState> WaitForAboutBox();
    // The About box draws its icon and its text, not just the dialog face.
    testing::AssertionResult AboutBoxShowsIconAndText(const XWindowState& about);

private:
    // Ends Vestrel as a person would, with a close request; see the definition.
    testing::AssertionResult CloseVestrel();
    void KeepScreen();

    std::filesystem::path m_root;
    std::unique_ptr<DesktopSession> m_ownDesktop;
    std::unique_ptr<VestrelProgram> m_program;
    Shadows m_shadows = Shadows::Refused;
    std::uint32_t m_startTop = 0;
    std::uint32_t m_startBottom = 0;
};

// Prints a test case by its member `name` in gtest's messages; a test file makes it visible
// beside its cases with `using ::PrintTo;`.
template <typename Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Names a parameterised test by its parameter's member `name`.
struct ParamName {
    template <typename Param> std::string operator()(const testing::TestParamInfo<Param>& p) const {
        return p.param.name;
    }
};

// The looks of a board whose tiles show the letters of a grid file: tile k shows its letter's
// solid colour, or the fallback look where its letter has no picture.
std::vector<TileLook> GridLooks(const std::array<std::string, 6>& words);
