/*
 * Writes an Xorg configuration for a screen of the asked size, starts the server on it, and later
 * divides that screen into monitors by running xrandr. StartXServer gives the display name from
 * which LayOutMonitors takes its environment, so the constructor has to succeed first. The names
 * of the monitors now set are kept between calls, because each new layout begins by deleting the
 * previous one.
 */
#include "XorgDummyServer.h"

#include "XServerStart.h"

#include <fstream>

namespace {

// The dummy driver shows only modes its monitor section lists: one of the screen's size. Input
// devices are the test extension's alone.
void WriteConfiguration(const std::filesystem::path& file, int width, int height) {
    // Names the mode in both the Monitor and the Screen section; the two must match for the screen
    // to find its mode.
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Xorg reads it. At 1280 x 1024 the modeline totals are 1283 and 1027: 100 MHz gives
    // about 77.9 kHz and 76 Hz, inside the monitor's ranges.
    std::ofstream(file) << "Section \"ServerFlags\"\n"
                           "  Option \"AutoAddDevices\" \"false\"\n"
                           "  Option \"AutoEnableDevices\" \"false\"\n"
                           "  Option \"DontVTSwitch\" \"true\"\n"
                           "EndSection\n"
                           "Section \"Device\"\n"
                           "  Identifier \"dummy\"\n"
                           "  Driver \"dummy\"\n"
                           "  VideoRam 256000\n"
                           "EndSection\n"
                           "Section \"Monitor\"\n"
                           "  Identifier \"monitor\"\n"
                           "  HorizSync 5.0-1000.0\n"
                           "  VertRefresh 5.0-200.0\n"
                           "  Modeline \""
                        << size << "\" 100.00 " << width << " " << width + 1 << " " << width + 2
                        << " " << width + 3 << " " << height << " " << height + 1 << " "
                        << height + 2 << " " << height + 3
                        << "\n"
                           "EndSection\n"
                           "Section \"Screen\"\n"
                           "  Identifier \"screen\"\n"
                           "  Device \"dummy\"\n"
                           "  Monitor \"monitor\"\n"
                           "  DefaultDepth 24\n"
                           "  SubSection \"Display\"\n"
                           "    Depth 24\n"
                           "    Modes \""
                        << size << "\"\n    Virtual " << width << " " << height
                        << "\n"
                           "  EndSubSection\n"
                           "EndSection\n";
}

// xrandr's geometry: pixels and millimetres (at 96 DPI), then the place.
std::string Geometry(const TestMonitor& m) {
    // An inch is 25.4 mm, so 25.4 / 96 is written 254 / 960 to stay in integers, rounding down:
    // 1920 x 1080 at the origin gives "1920/508x1080/285+0+0".
    const auto mm = [](int pixels) { return std::to_string(pixels * 254 / 960); };
    return std::to_string(m.width) + "/" + mm(m.width) + "x" + std::to_string(m.height) + "/" +
           mm(m.height) + "+" + std::to_string(m.x) + "+" + std::to_string(m.y);
}

} // namespace

XorgDummyServer::XorgDummyServer(int width, int height, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path configuration = folder / "xorg.conf";
    WriteConfiguration(configuration, width, height);
    ChildLaunch launch;
    // The program must stay first, as StartXServer inserts -displayfd right after it. Without
    // -noreset the server would reset when its last client leaves, which can be the xrandr run
    // that has just set the monitors.
    launch.argv = {"Xorg",        "-nolisten",
                   "tcp",         "-noreset",
                   "-config",     configuration.string(),
                   "-logfile",    (folder / "xorg.log").string(),
                   "-novtswitch", "-sharevts"};
    launch.output = ChildStream::Discarded;
    launch.errors = ChildStream::Discarded;
    m_displayName = StartXServer(launch, "Xorg", m_process);
}

XorgDummyServer::~XorgDummyServer() = default;

void XorgDummyServer::LayOutMonitors(const std::vector<TestMonitor>& monitors) {
    std::vector<std::string> argv = {"xrandr"};
    // Deletions come before the new monitors in the same command, so a name can be used again in
    // the next layout.
    for (const std::string& name : m_monitorNames)
        argv.insert(argv.end(), {"--delmonitor", name});
    m_monitorNames.clear();
    for (const TestMonitor& m : monitors) {
        // The star marks the primary for xrandr and is no part of the name, so the bare name is
        // what is remembered for --delmonitor.
        argv.insert(argv.end(), {"--setmonitor", (m.primary ? "*" : "") + m.name, Geometry(m),
                                 m.primary ? "DUMMY0" : "none"});
        m_monitorNames.push_back(m.name);
    }
    RunToCompletion(argv, Address().ClientEnvironment());
}
