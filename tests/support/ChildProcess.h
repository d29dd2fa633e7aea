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

    // The exit status, or -1 when a signal ended it.
    int StatusOrMinusOne() const { return signalled ? -1 : code; }
};

// Where one of the child's standard streams goes.
enum class ChildStream {
    Inherited, // the test's own
    Discarded, // /dev/null
    Piped,     // a pipe whose other end the test holds
};

// What a child process is started with. Environment entries replace or add to this process's
// own; an empty value removes the variable.
struct ChildLaunch {
    std::vector<std::string> argv; // a program without a slash is looked for on this PATH
    std::filesystem::path workingFolder{};
    std::map<std::string, std::string> environment{};
    ChildStream input = ChildStream::Discarded;
    ChildStream output = ChildStream::Inherited;
    ChildStream errors = ChildStream::Inherited;
    std::filesystem::path logFile{}; // when set, output and errors are appended to it instead
    bool ownProcessGroup = false;    // so that ending it also ends what it started
    // Killed at once when the test process dies. A launcher that cleans up after its own
    // children (dbus-run-session) is better left to end when its child does.
    bool endsWithTest = true;
    int passedFd = -1; // a descriptor the child keeps under its own number (else all close on exec)
};

// A child process the test started and owns: it is ended (SIGKILL, with its process group when
// it has one) and reaped when the object goes, so a failed test leaves nothing running. The
// constructor throws when the program cannot be started, with the reason.
class ChildProcess {
public:
    explicit ChildProcess(const ChildLaunch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // The test's ends of the piped streams, -1 for those not piped.
    int Input() const { return m_input; }
    int Output() const { return m_output; }
    int Errors() const { return m_errors; }
    // Closes the test's ends of all pipes: the child then reads the end of its input.
    void ClosePipes();

    // Reaps the child if it has ended; the exit once known.
    std::optional<ChildExit> Poll();
    std::optional<ChildExit> WaitForExit(std::chrono::milliseconds limit);
    ChildExit Wait();
    void Kill();

private:
    pid_t m_pid = -1;
    bool m_ownGroup = false;
    int m_input = -1;
    int m_output = -1;
    int m_errors = -1;
    std::optional<ChildExit> m_exit{};
};

// Runs a command to its end and throws when it fails: for the X tools the tests drive.
void RunToCompletion(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment);

// Where a running process's main thread stands, one "#n ..." line per frame as gdb tells it, for
// a test that found the process waiting; gdb's whole output is appended to the log file.
std::string MainThreadStack(pid_t pid, const std::filesystem::path& logFile);
