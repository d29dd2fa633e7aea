/*
 * Starts a program by fork and exec, and keeps its process id and, once reaped, how it ended. The
 * constructor builds arguments, environment and output file in the parent, and the child only
 * rewires descriptors and execs. Poll is the non-blocking reaper, WaitForExit repeats it up to a
 * limit, and Kill, which the destructor calls, reaps whatever is left.
 */
#include "ChildProcess.h"

#include "support/WaitUntil.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            merged.erase(name);
        else
            merged[name] = value;
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : merged)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the exec.
// The closing null is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

ChildExit ExitOf(int status) {
    if (WIFSIGNALED(status))
        return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

// Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
[[noreturn]] void BecomeChild(const ChildLaunch& launch, char* const* argv, char* const* envp,
                              int outputFd) {
    // A test killed for its timeout must not leave its X server or program behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (launch.ownProcessGroup)
        setpgid(0, 0);
    if (!launch.workingFolder.empty() && chdir(launch.workingFolder.c_str()) != 0)
        _exit(126);
    const int nullFd = open("/dev/null", O_RDONLY);
    if (nullFd >= 0)
        dup2(nullFd, STDIN_FILENO);
    if (launch.passedFd >= 0)
        fcntl(launch.passedFd, F_SETFD, 0);
    // The duplicates do not inherit close-on-exec, so they outlive the exec while outputFd itself
    // closes.
    if (outputFd >= 0) {
        dup2(outputFd, STDOUT_FILENO);
        dup2(outputFd, STDERR_FILENO);
    }
    // This returns only on failure. The parent then sees an ordinary exit with status 127, or 126
    // for a bad working folder, not an exception from the constructor.
    execvpe(argv[0], argv, envp);
    _exit(127);
}

} // namespace

ChildProcess::ChildProcess(const ChildLaunch& launch) : m_ownGroup(launch.ownProcessGroup) {
    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = MergedEnvironment(launch.environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const int outputFd =
        launch.outputFile.empty()
            ? -1
            : open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (!launch.outputFile.empty() && outputFd < 0)
        throw std::runtime_error("cannot open " + launch.outputFile.string() + ": " +
                                 std::strerror(errno));
    m_pid = fork();
    if (m_pid == 0)
        BecomeChild(launch, argv.data(), envp.data(), outputFd);
    // Closed before the fork's result is checked, so that the throw below does not leak it.
    if (outputFd >= 0)
        close(outputFd);
    if (m_pid < 0)
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (m_ownGroup)
        setpgid(m_pid, m_pid); // both sides set it, so it holds before either goes on
}

ChildProcess::~ChildProcess() {
    Kill();
}

std::optional<ChildExit> ChildProcess::Poll() {
    // A reaped child cannot be waited for again, so its stored exit is the answer from then on.
    if (m_exit || m_pid <= 0)
        return m_exit;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        m_exit = ExitOf(status);
    return m_exit;
}

// Empty when the limit passes first; the child then keeps running.
std::optional<ChildExit> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    WaitUntil([this] { return Poll().has_value(); }, limit);
    return m_exit;
}

void ChildProcess::Kill() {
    if (m_pid <= 0)
        return;
    // A negative id signals the whole group. This happens even after the child itself was reaped,
    // since processes it started may still be running.
    if (m_ownGroup)
        kill(-m_pid, SIGKILL);
    // After reaping, the system may give the id to another process, so it is signalled only while
    // the exit is unknown.
    if (!m_exit) {
        kill(m_pid, SIGKILL);
        int status = 0;
        if (waitpid(m_pid, &status, 0) == m_pid)
            m_exit = ExitOf(status);
    }
}

void RunToCompletion(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment) {
    ChildLaunch launch;
    launch.argv = command;
    launch.environment = environment;
    ChildProcess process(launch);
    // No exit within 30 seconds counts as failure too, and the throw destroys process, which kills
    // the command.
    const std::optional<ChildExit> exit = process.WaitForExit(std::chrono::seconds(30));
    if (!exit || exit->signalled || exit->code != 0)
        throw std::runtime_error(command.front() + " failed");
}
