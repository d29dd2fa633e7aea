/*
 * Starts a child with fork and execve, connects its standard streams, and owns it until it is
 * reaped. The constructor prepares environment, arguments, program path and descriptors before
 * fork, so that BecomeChild has just system calls left to make. A close-on-exec pipe tells the
 * parent whether execve worked: the child sends errno on failure, and success closes the pipe
 * unwritten. Afterwards Poll and Wait reap the child and keep the result in m_exit, which Kill
 * consults before it signals the child. RunToCompletion and MainThreadStack each use a short-lived
 * ChildProcess.
 */
#include "ChildProcess.h"

#include "WaitUntil.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::map<std::string, std::string>
MergedEnvironment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        // Splits at the first '=', so a value may hold more of them; an entry without one is left
        // out.
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            merged.erase(name);
        else
            merged[name] = value;
    }
    return merged;
}

// The program's file as the child's PATH finds it, looked up before fork: the search allocates,
// which a child of a process with threads must not.
std::string ProgramFile(const std::string& program, const std::map<std::string, std::string>& env) {
    // A path with a slash is not searched for. execve runs after chdir, so a relative one counts
    // from workingFolder when that is set.
    if (program.find('/') != std::string::npos)
        return program;
    const auto path = env.find("PATH");
    std::string folders = path == env.end() ? "/usr/bin:/bin" : path->second;
    std::size_t start = 0;
    // The test is <= so that a trailing colon still yields its empty folder, which means the
    // current one: "/bin:" gives "/bin" at start 0, then "." at start 5.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end == start ? "." : folders.substr(start, end - start);
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return program; // execve reports it missing
}

// The result points into texts, which must stay alive and unchanged until execve; the closing null
// marks the end of the list.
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

// Setting -1 makes a second call harmless, as when the destructor follows an earlier ClosePipes.
void CloseIfOpen(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// A pipe whose ends both close on exec; the child's end is moved onto its standard stream.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
    explicit Pipe(bool wanted) {
        int fds[2];
        if (wanted && pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("no pipe for a child: ") + std::strerror(errno));
        if (wanted) {
            readEnd = fds[0];
            writeEnd = fds[1];
        }
    }
};

// What the child does between fork and exec, prepared so that it only makes system calls.
struct ChildSetup {
    const ChildLaunch& launch;
    const char* file;
    char* const* argv;
    char* const* envp;
    pid_t parent;
    std::array<int, 3> streams; // the descriptor for each of 0, 1, 2, or -1 to keep the test's
    int errorFd;                // where the child writes errno when it cannot exec
};

// dup2 onto the same number would leave close-on-exec set; the flag is cleared instead.
bool MoveTo(int fd, int target) {
    if (fd == target)
        return fcntl(fd, F_SETFD, 0) == 0;
    // The copy has no close-on-exec flag, so it stays open in the program while the original
    // closes.
    return dup2(fd, target) == target;
}

[[noreturn]] void Fail(int errorFd) {
    // Saved before write can change it. _exit then skips the exit handlers and stream buffers
    // copied from the test process.
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(errorFd, &error, sizeof error);
    _exit(127);
}

[[noreturn]] void BecomeChild(const ChildSetup& s) {
    // A test killed for its timeout must not leave its X server or program behind; the parent
    // may have died before the request took hold.
    if (s.launch.endsWithTest && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != s.parent))
        _exit(127);
    // The new group's number is the child's pid, which is why Kill can address it as -m_pid.
    if (s.launch.ownProcessGroup && setpgid(0, 0) != 0)
        Fail(s.errorFd);
    if (!s.launch.workingFolder.empty() && chdir(s.launch.workingFolder.c_str()) != 0)
        Fail(s.errorFd);
    for (int target = 0; target < 3; ++target)
        if (s.streams[static_cast<std::size_t>(target)] >= 0 &&
            !MoveTo(s.streams[static_cast<std::size_t>(target)], target))
            Fail(s.errorFd);
    if (s.launch.passedFd >= 0 && fcntl(s.launch.passedFd, F_SETFD, 0) != 0)
        Fail(s.errorFd);
    // Returns only on failure, with the reason in errno for Fail to send.
    execve(s.file, s.argv, s.envp);
    Fail(s.errorFd);
}

int OpenOrThrow(const std::filesystem::path& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    return fd;
}

int ChildEnd(ChildStream stream, int nullFd, int pipeEnd) {
    switch (stream) {
    case ChildStream::Discarded:
        return nullFd;
    case ChildStream::Piped:
        return pipeEnd;
    case ChildStream::Inherited:
        break;
    }
    // Tells BecomeChild to leave this stream as the test has it.
    return -1;
}

} // namespace

ChildProcess::ChildProcess(const ChildLaunch& launch) : m_ownGroup(launch.ownProcessGroup) {
    if (launch.argv.empty())
        throw std::invalid_argument("a child process needs a program");
    const std::map<std::string, std::string> merged = MergedEnvironment(launch.environment);
    std::vector<std::string> env;
    for (const auto& [name, value] : merged)
        env.push_back(name + "=" + value);
    std::vector<std::string> args = launch.argv;
    const std::string file = ProgramFile(args.front(), merged);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    const bool toLog = !launch.logFile.empty();
    Pipe input(launch.input == ChildStream::Piped);
    Pipe output(!toLog && launch.output == ChildStream::Piped);
    Pipe errors(!toLog && launch.errors == ChildStream::Piped);
    Pipe failure(true);
    int nullFd = OpenOrThrow("/dev/null", O_RDWR);
    // Output and errors share this one descriptor, and O_APPEND keeps what the log already holds.
    int logFd = toLog ? OpenOrThrow(launch.logFile, O_WRONLY | O_CREAT | O_APPEND) : -1;
    const ChildSetup setup{launch,
                           file.c_str(),
                           argv.data(),
                           envp.data(),
                           getpid(),
                           {ChildEnd(launch.input, nullFd, input.readEnd),
                            toLog ? logFd : ChildEnd(launch.output, nullFd, output.writeEnd),
                            toLog ? logFd : ChildEnd(launch.errors, nullFd, errors.writeEnd)},
                           failure.writeEnd};
    m_pid = fork();
    if (m_pid == 0)
        BecomeChild(setup);
    // Closing descriptors may change errno, so fork's reason is kept first.
    const int forkError = errno;
    // The parent must drop the child's ends: a writing end kept here would hold back end of file,
    // leaving readers of the output and the read of the failure pipe below waiting forever.
    for (int* fd :
         {&input.readEnd, &output.writeEnd, &errors.writeEnd, &failure.writeEnd, &nullFd, &logFd})
        CloseIfOpen(*fd);
    m_input = input.writeEnd;
    m_output = output.readEnd;
    m_errors = errors.readEnd;
    // The destructor does not run when a constructor throws, so this path and the failed start
    // below clean up themselves.
    if (m_pid < 0) {
        CloseIfOpen(failure.readEnd);
        ClosePipes();
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(forkError));
    }
    if (m_ownGroup)
        setpgid(m_pid, m_pid); // both sides set it, so it holds before either goes on

    // The failure pipe closes on exec: nothing to read means the program runs.
    int childError = 0;
    ssize_t got = 0;
    while ((got = read(failure.readEnd, &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    CloseIfOpen(failure.readEnd);
    if (got > 0) {
        Wait();
        ClosePipes();
        throw std::runtime_error("cannot start " + launch.argv.front() + ": " +
                                 std::strerror(childError));
    }
}

ChildProcess::~ChildProcess() {
    Kill();
    ClosePipes();
}

void ChildProcess::ClosePipes() {
    CloseIfOpen(m_input);
    CloseIfOpen(m_output);
    CloseIfOpen(m_errors);
}

std::optional<ChildExit> ChildProcess::Poll() {
    // A reaped pid may be given to another process, so from then on the kept result answers.
    if (m_exit)
        return m_exit;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        m_exit = ExitOf(status);
    return m_exit;
}

std::optional<ChildExit> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    // When the limit passes, the result is empty and the child keeps running; ending it is left to
    // the caller or the destructor.
    WaitUntil([this] { return Poll().has_value(); }, limit);
    return m_exit;
}

ChildExit ChildProcess::Wait() {
    if (m_exit)
        return *m_exit;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Only this object reaps its child, so waitpid cannot fail for another reason.
    m_exit = ExitOf(status);
    return *m_exit;
}

void ChildProcess::Kill() {
    // Comes before Poll so that processes the child started are killed even when the child itself
    // has already ended.
    if (m_ownGroup)
        kill(-m_pid, SIGKILL);
    // Skips a child already reaped, whose number could belong to another process by now.
    if (!Poll()) {
        kill(m_pid, SIGKILL);
        Wait();
    }
}

void RunToCompletion(const std::vector<std::string>& command,
                     const std::map<std::string, std::string>& environment) {
    ChildLaunch launch;
    launch.argv = command;
    launch.environment = environment;
    ChildProcess process(launch);
    // Without an exit after 30 seconds the result is empty, so this throws and the destructor
    // kills the command.
    const std::optional<ChildExit> exit = process.WaitForExit(std::chrono::seconds(30));
    if (!exit || exit->signalled || exit->code != 0)
        throw std::runtime_error(command.front() + " failed");
}

std::string MainThreadStack(pid_t pid, const std::filesystem::path& logFile) {
    ChildLaunch gdb;
    gdb.argv = {"gdb", "-p", std::to_string(pid), "-batch", "-ex", "thread 1", "-ex", "bt 25"};
    gdb.logFile = logFile;
    // The temporary is destroyed at the end of this statement, which kills a gdb still running
    // after 10 seconds, so gdb has stopped writing before the log is read.
    ChildProcess(gdb).WaitForExit(std::chrono::seconds(10));
    std::ifstream file(logFile);
    std::string text;
    // Stack frames start with #; the other lines gdb prints are left out.
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("#"))
            text += "  " + line + "\n";
    return text.empty() ? "  (gdb could not tell)\n" : text;
}
