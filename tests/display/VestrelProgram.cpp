#include "VestrelProgram.h"

#include "BoardGeometry.h"
#include "support/WaitUntil.h"

#include <algorithm>

namespace {

ChildLaunch ChildLaunchOf(const VestrelLaunch& vestrel) {
    ChildLaunch launch;
    launch.argv = {vestrel.executable.string()};
    launch.workingFolder = vestrel.workingFolder;
    launch.outputFile = vestrel.logFile;
    launch.environment = {{"DISPLAY", vestrel.displayName},
                          {"PATH", vestrel.pathVariable},
                          {"XDG_RUNTIME_DIR", vestrel.workingFolder.parent_path().string()},
                          {"WAYLAND_DISPLAY", ""},
                          {"QT_QPA_PLATFORM", ""}};
    return launch;
}

} // namespace

VestrelProgram::VestrelProgram(X11Display& display, const VestrelLaunch& launch)
    : m_display(display), m_underWindowManager(launch.underWindowManager),
      m_process(ChildLaunchOf(launch)) {}

std::vector<XWindowState> VestrelProgram::Windows() {
    const auto pid = static_cast<std::uint32_t>(Pid());
    std::vector<XWindowState> windows;
    for (XWindowState& w : m_display.TopLevelWindows()) {
        if (w.pid == pid)
            windows.push_back(std::move(w));
        else if (m_underWindowManager)
            for (XWindowState& inner : m_display.Children(w.id))
                if (inner.pid == pid)
                    windows.push_back(std::move(inner));
    }
    return windows;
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

std::optional<XWindowState> VestrelProgram::ControlWindow() {
    return Find([](const XWindowState& w) { return w.role == "CDialog" && w.name == "Vestrel"; });
}

std::optional<XWindowState> VestrelProgram::Tile(int k) {
    const std::string role = RoleOfTile(k);
    return Find([&role](const XWindowState& w) { return w.role == role; });
}

std::vector<XWindowState> VestrelProgram::MessageBoxes() {
    std::vector<XWindowState> boxes = Windows();
    std::erase_if(boxes, [](const XWindowState& w) { return !w.mapped || w.messageText.empty(); });
    return boxes;
}

std::optional<XWindowState> VestrelProgram::WaitForMessageBox() {
    return WaitFor([](const XWindowState& w) { return w.mapped && !w.messageText.empty(); });
}

testing::AssertionResult VestrelProgram::WaitForStartUp() {
    auto up = [this] {
        const std::vector<XWindowState> windows = Windows();
        const auto mapped = std::count_if(windows.begin(), windows.end(), [](const auto& w) {
            return w.mapped && (w.role.starts_with("CPaiA") || w.role == "CDialog");
        });
        return mapped == kTileCount + 1;
    };
    if (WaitUntil(up, kPatience))
        return testing::AssertionSuccess();
    if (const auto exit = m_process.Poll())
        return testing::AssertionFailure() << "Vestrel ended at start with status " << exit->code;
    return testing::AssertionFailure() << "the control window and 42 tiles did not appear";
}

testing::AssertionResult VestrelProgram::EndsWithin(std::chrono::milliseconds limit) {
    const std::optional<ChildExit> exit = m_process.WaitForExit(limit);
    if (!exit)
        return testing::AssertionFailure() << "Vestrel still runs after " << limit.count() << " ms";
    if (exit->signalled)
        return testing::AssertionFailure() << "Vestrel was ended by signal " << exit->code;
    // Vestrel always ends with status 0; anything else is a fault, such as a sanitizer's report
    // in the sanitizer build, which ends the program with a status of its own.
    if (exit->code != 0)
        return testing::AssertionFailure() << "Vestrel ended with status " << exit->code;
    // The X server removes a client's windows when its connection closes; give it the time.
    if (!WaitUntil([this] { return Windows().empty(); }, limit))
        return testing::AssertionFailure()
               << Windows().size() << " windows of Vestrel are left on the screen";
    return testing::AssertionSuccess();
}

std::function<bool(const XWindowState&)> MappedWithName(const std::string& name) {
    return [name](const XWindowState& w) { return w.mapped && w.name == name; };
}
