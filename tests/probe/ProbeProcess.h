#pragma once

#include "probe/ProbeExit.h"
#include "support/ChildProcess.h"

#include <string>
#include <unistd.h>
#include <vector>

// vestrel_process_probe running as a second process, with its standard input and output piped
// to the test. Destroying it releases the probe and reaps it.
class ProbeProcess {
public:
    explicit ProbeProcess(const std::vector<std::string>& arguments)
        : m_process(LaunchOf(arguments)) {}
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    ~ProbeProcess() { Finish(); }

    // The byte the probe writes once it is ready, or '\0' when it ended without one.
    char ReadReport() {
        char byte = '\0';
        return read(m_process.Output(), &byte, 1) == 1 ? byte : '\0';
    }

    // Releases the probe, waits for it and returns its exit code (-1 if it did not exit).
    int Finish() {
        m_process.ClosePipes();
        return m_process.Wait().StatusOrMinusOne();
    }

private:
    static ChildLaunch LaunchOf(const std::vector<std::string>& arguments) {
        ChildLaunch launch;
        launch.argv = {VESTREL_PROCESS_PROBE};
        launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
        launch.input = ChildStream::Piped;
        launch.output = ChildStream::Piped;
        return launch;
    }

    ChildProcess m_process;
};

// Runs the probe to its end and returns its exit code.
inline int RunProbe(const std::vector<std::string>& arguments) {
    ProbeProcess probe(arguments);
    return probe.Finish();
}
