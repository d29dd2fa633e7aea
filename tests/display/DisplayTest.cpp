#include "DisplayTest.h"

#include "BoardFiles.h"
#include "BoardGeometry.h"
#include "ControlButtons.h"
#include "XvfbServer.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

DesktopSession& SharedDesktop() {
    // The bare server writes nothing into its folder.
    static DesktopSession desktop(DesktopKind::BareXvfb, std::filesystem::temp_directory_path());
    return desktop;
}

void ClickButton(VestrelProgram& program, const XInput& input, const ButtonBox& button,
                 std::optional<int> fromLeft, double scale) {
    const std::optional<XWindowState> control = program.ControlWindow();
    ASSERT_TRUE(control) << "no control window";
    const ScreenPoint point = PointOnButton(*control, button, fromLeft, scale);
    input.Click(point.x, point.y);
}

} // namespace

DesktopSession& DisplayTest::Desktop() const {
    return m_ownDesktop ? *m_ownDesktop : SharedDesktop();
}

void DisplayTest::StartDesktop(DesktopKind kind, double scale, XScaling xScaling) {
    // The program runs as the desktop's user, in the test's folder.
    if (const std::optional<SessionUser> user = UnprivilegedSessionUser(kind))
        HandOver(m_root, *user);
    m_ownDesktop = std::make_unique<DesktopSession>(kind, m_root / "desktop", scale, xScaling);
}

void DisplayTest::StartDesktop(DesktopKind kind, const ScreenSetup& screen, double scale) {
    m_ownDesktop = std::make_unique<DesktopSession>(kind, m_root / "desktop", screen, scale);
}

std::optional<ChildExit> DisplayTest::EndDesktopUnderVestrel() {
    m_ownDesktop.reset();
    std::optional<ChildExit> exit = m_program->Process().WaitForExit(kPatience);
    m_program.reset();
    return exit;
}

void DisplayTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vestrel-display-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr)
        FAIL() << "cannot make a temporary folder";
    m_root = pattern;
    std::filesystem::create_directories(Bin());
    std::filesystem::create_directories(Work());
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    WriteStartPicture(kStartTop, kStartBottom);
}

void DisplayTest::TearDown() {
    const bool failedBefore = HasFailure();
    if (failedBefore)
        KeepScreen(); // as the test left it, before Vestrel is closed
    if (m_program) {
        // Vestrel ends with status 0 or runs until it is closed below; a program that has ended
        // otherwise met a fault, such as a sanitizer's report, however right all else looked.
        if (const std::optional<ChildExit> exit = m_program->Process().Poll()) {
            if (exit->signalled || exit->code != 0)
                ADD_FAILURE() << "Vestrel ended by itself with "
                              << (exit->signalled ? "signal " : "status ") << exit->code;
        } else if (const testing::AssertionResult closed = CloseVestrel(); !closed) {
            if (!failedBefore)
                KeepScreen();
            ADD_FAILURE() << "Vestrel did not end normally on a close request (killed if it "
                             "still runs): "
                          << closed.message();
        }
    }
    if (HasFailure() && !m_root.empty())
        std::cout << "The screen, files and Vestrel's output are kept in " << m_root << "\n";
    m_program.reset();
    m_ownDesktop.reset();
    if (HasFailure())
        return;
    if (!m_root.empty())
        std::filesystem::remove_all(m_root);
}

// A person closes the boxes still open first (a message box or the About box holds the program
// in its own loop, and the control window takes nothing meanwhile), then the control window.
// Ending every test this way, not by a kill, runs every test's shutdown, and in the sanitizer
// build its leak check, whose report would end the program with a status other than 0.
testing::AssertionResult DisplayTest::CloseVestrel() {
    for (std::vector<XWindowState> boxes = Program().OpenBoxes(); !boxes.empty();
         boxes = Program().OpenBoxes()) {
        const XWindowState& box = boxes.front();
        RequestClose(box);
        const auto gone = [&] {
            const std::vector<XWindowState> open = Program().OpenBoxes();
            return std::none_of(open.begin(), open.end(),
                                [&](const XWindowState& w) { return w.id == box.id; });
        };
        if (!WaitUntil(gone, kPatience))
            return testing::AssertionFailure()
                   << "the box \"" << box.name << "\" stays open; where Vestrel's main thread "
                   << "stands:\n"
                   << Program().MainThreadStackNow();
    }
    // A program already on its way out has no control window left to close.
    if (const std::optional<XWindowState> control = Program().ControlWindow())
        RequestClose(*control);
    return Program().EndsNormally();
}

void DisplayTest::KeepScreen() {
    if (!m_root.empty() && Desktop().HasPixels())
        Desktop().CaptureScreen().SavePpm(m_root / "screen.ppm");
}

void DisplayTest::WriteStartPicture(std::uint32_t top, std::uint32_t bottom) {
    m_startTop = top;
    m_startBottom = bottom;
    WriteBytesToFile(Work() / "StartN.bmp",
                     MakeBmpFrom(10, 10, [=](int, int y) { return y < 5 ? top : bottom; }));
}

std::vector<TileLook> DisplayTest::StartLooks() const {
    const std::uint32_t top = m_startTop;
    const std::uint32_t bottom = m_startBottom;
    const TileLook look{
        "the start picture",
        [=](int, int dy, std::uint32_t rgb) { return rgb == (dy < kTileSize / 2 ? top : bottom); },
        {top, bottom}};
    return std::vector<TileLook>(kTileCount, look);
}

VestrelLaunch DisplayTest::DefaultLaunch() const {
    VestrelLaunch launch;
    launch.display = Desktop().Address();
    launch.underWindowManager = Desktop().HasWindowManager();
    launch.executable = Bin() / "Vestrel";
    launch.workingFolder = Work();
    launch.logFile = m_root / "vestrel.log";
    return launch;
}

// The program looks for the generator in its own folder first: the test's folder, not the build's.
void DisplayTest::PlaceExecutable(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_hard_link(VESTREL_EXECUTABLE, path, error);
    if (error)
        std::filesystem::copy_file(VESTREL_EXECUTABLE, path);
}

void DisplayTest::StartVestrel(const std::vector<TileLook>& looks) {
    StartVestrel(DefaultLaunch(), looks);
}

void DisplayTest::StartVestrel(const VestrelLaunch& launch, const std::vector<TileLook>& looks) {
    ASSERT_NO_FATAL_FAILURE(LaunchVestrel(launch));
    ASSERT_TRUE(WaitForBoard(looks.empty() ? StartLooks() : looks));
}

void DisplayTest::LaunchVestrel(const VestrelLaunch& launch) {
    if (!std::filesystem::exists(launch.executable))
        PlaceExecutable(launch.executable);
    m_program = std::make_unique<VestrelProgram>(Display(), launch);
    testing::AssertionResult up = m_program->WaitForStartUp();
    if (!up)
        up << Desktop().ManagerCondition();
    ASSERT_TRUE(up);
}

void DisplayTest::ClickUpdateScreen(std::optional<int> fromLeft) {
    ClickButton(Program(), Input(), kUpdateScreenButton, fromLeft, Desktop().ProgramScale());
}

void DisplayTest::ClickExit() {
    ClickButton(Program(), Input(), kExitButton, std::nullopt, Desktop().ProgramScale());
}

ScreenImage DisplayTest::CaptureBoard() {
    return Capture(100, 40, 420, 420);
}

testing::AssertionResult DisplayTest::WaitForBoard(const std::vector<TileLook>& looks) {
    std::string mismatch;
    const auto shown = [&] {
        if (Desktop().HasPixels()) {
            mismatch = BoardMismatch(CaptureBoard(), looks, m_shadows);
            return mismatch.empty();
        }
        // Where the compositor's screen cannot be read, the tiles on their squares alone hold
        // before a press as after it: the pictures in the tiles' windows tell that it is done.
        mismatch = Program().TilesOffTheirSquares();
        if (!mismatch.empty())
            return false;
        const std::optional<ScreenImage> painted = Program().BoardAsPainted();
        mismatch =
            painted ? BoardMismatch(*painted, looks) : "\n  the tiles' pictures cannot be read";
        return mismatch.empty();
    };
    if (WaitUntil(shown, kPatience))
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure()
                                       << "the board does not show what it should:" << mismatch;
    if (Desktop().HasPixels()) {
        const std::optional<ScreenImage> painted = Program().BoardAsPainted();
        const std::string inWindows = painted ? BoardMismatch(*painted, looks) : "";
        failure << "\nwhile the tiles' own windows hold "
                << (!painted ? "pictures that cannot be read"
                    : inWindows.empty()
                        ? "the right pictures: the screen was not brought up to date"
                        : "these:" + inWindows);
    }
    return failure;
}

testing::AssertionResult DisplayTest::WaitForFocusOnTile(int k) {
    const std::optional<XWindowState> tile = Program().Tile(k);
    if (!tile)
        return testing::AssertionFailure() << "tile " << k << " has no window";
    if (WaitUntil([&] { return Display().InputFocus() == tile->id; }, kPatience))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the focus is on window " << Display().InputFocus()
                                       << ", not on tile " << k << " (" << tile->id << ")";
}

void DisplayTest::RequestClose(const XWindowState& window) {
    if (Desktop().Kind() == DesktopKind::Sway) {
        // sway takes a window in some time after X has mapped it, and a command for a window it
        // has not taken yet matches nothing; a busy machine showed that gap.
        const std::string criteria = "[id=" + std::to_string(window.id) + "] ";
        WaitUntil([&] { return Desktop().SwayCommand(criteria + "nop"); }, kPatience);
        // As a close request to a window that has gone meanwhile does nothing elsewhere.
        Desktop().SwayCommand(criteria + "kill");
    } else if (Desktop().HasWindowManager())
        Display().RequestClose(window.id);
    else
        Display().SendDeleteWindow(window.id);
}

void DisplayTest::ActivateFromOutside(std::uint32_t window) {
    if (Desktop().Kind() == DesktopKind::Sway)
        EXPECT_TRUE(Desktop().SwayCommand("[id=" + std::to_string(window) + "] focus"))
            << "sway did not focus window " << window;
    else
        Display().RequestActivation(window);
}

std::optional<XWindowState> DisplayTest::OpenSystemMenu(const char* keys) {
    if (keys == nullptr) {
        const std::optional<XWindowState> control = Program().ControlWindow();
        if (!control) {
            ADD_FAILURE() << "no control window";
            return std::nullopt;
        }
        // The face of the window, away from both buttons.
        Input().Click(control->x + 15, control->y + control->height - 15, 3);
    } else {
        Input().Key(keys);
    }
    std::optional<XWindowState> menu = Program().WaitFor(IsSystemMenu);
    EXPECT_TRUE(menu) << "no system menu appeared";
    if (!menu || !Desktop().HasPixels())
        return menu;
    EXPECT_TRUE(WaitUntil(
        [&] { return Capture(menu->x, menu->y, menu->width, menu->height).DistinctColours() > 2; },
        kPatience))
        << "the menu window is on the screen but shows nothing";
    return menu;
}

std::optional<XWindowState> DisplayTest::WaitForAboutBox() {
    return Program().WaitFor(MappedWithName("About Vestrel"));
}

// The icon at (11, 17) and the version text at (40, 10) dialog units.
testing::AssertionResult DisplayTest::AboutBoxShowsIconAndText(const XWindowState& about) {
    if (WaitUntil(
            [&] {
                const ScreenImage icon = Capture(about.x + 17, about.y + 28, 30, 32);
                const ScreenImage text = Capture(about.x + 60, about.y + 16, 178, 13);
                return icon.DistinctColours() >= 3 && text.DistinctColours() >= 3;
            },
            kPatience))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the About box shows no icon or no text";
}

std::vector<TileLook> GridLooks(const std::array<std::string, 6>& words) {
    std::vector<TileLook> looks;
    for (int k = 0; k < kTileCount; ++k) {
        const char letter = words[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)];
        looks.push_back(SolidLook(LetterColour(letter), std::string("letter ") + letter));
    }
    return looks;
}
