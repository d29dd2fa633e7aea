#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// How a child process ended, as waitpid tells it.
struct ChildExit {
    bool signalled = false;
    int code = 0; // the exit status, or the signal's number when signalled
};

// What a child process is started with. Environment entries replace or add to this process's
// own; an empty value removes the variable.
struct ChildLaunch {
    std::vector<std::string> argv;
    std::filesystem::path workingFolder{};
    std::map<std::string, std::string> environment{};
    std::filesystem::path outputFile{}; // standard output and error; the test's own when empty
    bool ownProcessGroup = false;       // so that ending it also ends what it started
    int passedFd = -1; // a descriptor the child keeps under its own number (else all close on exec)
};

// A child process the test started and owns: it is ended (SIGKILL) and reaped when the object
// goes, and it is killed when the test process dies, so a failed test leaves nothing running.
class ChildProcess {
public:
    explicit ChildProcess(const ChildLaunch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // Reaps the child if it has ended; the exit once known.
    std::optional<ChildExit> Poll();
    std::optional<ChildExit> WaitForExit(std::chrono::milliseconds limit);
    void Kill();

private:
    pid_t m_pid = -1;
    bool m_ownGroup = false;
    std::optional<ChildExit> m_exit{};
};

// Runs a command to its end and throws when it fails: for the X tools the tests drive.
void RunToCompletion(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment);
