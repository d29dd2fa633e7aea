#include "DisplayTest.h"

#include "BoardFiles.h"
#include "BoardGeometry.h"
#include "XvfbServer.h"
#include "support/BmpWriter.h"
#include "support/WaitUntil.h"

#include <cstdlib>
#include <iostream>

namespace {

XvfbServer& SharedServer() {
    static XvfbServer server;
    return server;
}

// Dialog units to pixels with the dialog font's base units, 6 by 13, rounded as MulDiv rounds.
int DuToPxX(int du) {
    return (du * 6 + 2) / 4;
}
int DuToPxY(int du) {
    return (du * 13 + 4) / 8;
}

struct ButtonBox {
    int x, y, width, height; // dialog units, from the control window's template
};
constexpr ButtonBox kUpdateScreenButton{29, 21, 192, 43};
constexpr ButtonBox kExitButton{243, 47, 57, 16};

void ClickButton(VestrelProgram& program, const XInput& input, const ButtonBox& b,
                 std::optional<int> fromLeft) {
    const std::optional<XWindowState> control = program.ControlWindow();
    ASSERT_TRUE(control) << "no control window";
    const int left = control->x + DuToPxX(b.x);
    input.Click(left + fromLeft.value_or(DuToPxX(b.width) / 2),
                control->y + DuToPxY(b.y) + DuToPxY(b.height) / 2);
}

} // namespace

const std::string& DisplayTest::DisplayName() {
    return SharedServer().DisplayName();
}

ScreenImage DisplayTest::Capture(int left, int top, int width, int height) {
    return SharedServer().Capture(left, top, width, height);
}

X11Display& DisplayTest::Display() {
    static X11Display display(DisplayName());
    return display;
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
    WriteStartPicture(0xE02020, 0x2040E0);
}

void DisplayTest::TearDown() {
    // Vestrel ends with status 0 or runs until the test ends it below; a program that has ended
    // otherwise met a fault, such as a sanitizer's report, however right all else looked.
    if (m_program)
        if (const std::optional<ChildExit> exit = m_program->Process().Poll();
            exit && (exit->signalled || exit->code != 0))
            ADD_FAILURE() << "Vestrel ended by itself with "
                          << (exit->signalled ? "signal " : "status ") << exit->code;
    if (HasFailure() && !m_root.empty()) {
        Capture(0, 0, XvfbServer::kScreenWidth, XvfbServer::kScreenHeight)
            .SavePpm(m_root / "screen.ppm");
        std::cout << "The screen, files and Vestrel's output are kept in " << m_root << "\n";
    }
    m_program.reset();
    if (HasFailure())
        return;
    if (!m_root.empty())
        std::filesystem::remove_all(m_root);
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
    const TileLook look{"the start picture", [=](int, int dy, std::uint32_t rgb) {
                            return rgb == (dy < kTileSize / 2 ? top : bottom);
                        }};
    return std::vector<TileLook>(kTileCount, look);
}

VestrelLaunch DisplayTest::DefaultLaunch() const {
    VestrelLaunch launch;
    launch.displayName = DisplayName();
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
    if (!std::filesystem::exists(launch.executable))
        PlaceExecutable(launch.executable);
    m_program = std::make_unique<VestrelProgram>(Display(), launch);
    ASSERT_TRUE(m_program->WaitForStartUp());
    ASSERT_TRUE(WaitForBoard(looks.empty() ? StartLooks() : looks));
}

void DisplayTest::ClickUpdateScreen(std::optional<int> fromLeft) {
    ClickButton(Program(), Input(), kUpdateScreenButton, fromLeft);
}

void DisplayTest::ClickExit() {
    ClickButton(Program(), Input(), kExitButton, std::nullopt);
}

ScreenImage DisplayTest::CaptureBoard() {
    return Capture(100, 40, 420, 420);
}

testing::AssertionResult DisplayTest::WaitForBoard(const std::vector<TileLook>& looks) {
    std::string mismatch;
    if (WaitUntil([&] { return (mismatch = BoardMismatch(CaptureBoard(), looks)).empty(); },
                  kPatience))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the board does not show what it should:" << mismatch;
}

std::vector<TileLook> GridLooks(const std::array<std::string, 6>& words) {
    std::vector<TileLook> looks;
    for (int k = 0; k < kTileCount; ++k) {
        const char letter = words[static_cast<std::size_t>(k / 7)][static_cast<std::size_t>(k % 7)];
        looks.push_back(SolidLook(LetterColour(letter), std::string("letter ") + letter));
    }
    return looks;
}
