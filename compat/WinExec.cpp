#include "WinExec.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT kStarted = 33;
constexpr UINT kOutOfResources = 0;

std::vector<std::string> SplitOn(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return words;
}

std::string ExecutableFolder() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return {};
    const std::string_view exe(path, static_cast<std::size_t>(length));
    return std::string(exe.substr(0, exe.rfind('/')));
}

std::string CurrentFolder() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string();
}

bool IsRunnableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return IsRunnableFile(name) ? std::optional(name) : std::nullopt;
    std::vector<std::string> folders{ExecutableFolder(), CurrentFolder()};
    // Empty PATH entries stand for the current directory, which has been searched already.
    if (const char* path = std::getenv("PATH"))
        for (std::string& folder : SplitOn(path, ":"))
            folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        std::string candidate = folder + "/" + name;
        if (IsRunnableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

// Runs in the grandchild between fork and exec, so it makes async-signal-safe calls only.
// On failure the errno goes to the parent through the status pipe, whose write end closes by
// itself when the exec succeeds.
[[noreturn]] void ExecProgram(const char* path, char* const argv[], int statusPipe) {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number)
        sigaction(number, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    // The program never starts with descriptors of ours: if they cannot be closed, it does not
    // start at all.
    bool closed = true;
    if (statusPipe > 3)
        closed = close_range(3, static_cast<unsigned>(statusPipe) - 1, 0) == 0;
    const unsigned firstAfterPipe = statusPipe < 3 ? 3 : static_cast<unsigned>(statusPipe) + 1;
    if (closed && close_range(firstAfterPipe, ~0U, 0) == 0)
        execve(path, argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(statusPipe, &error, sizeof error);
    _exit(127);
}

// Double fork: the intermediate child exits at once and is reaped here, so the program becomes
// a child of init (or of a subreaper) and never a zombie of ours.
UINT Launch(const std::string& path, std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int statusPipe[2];
    if (pipe2(statusPipe, O_CLOEXEC) != 0)
        return kOutOfResources;
    // Blocked until the exec, so that no handler of ours runs in a child.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        const pid_t program = fork();
        if (program == 0)
            ExecProgram(path.c_str(), argv.data(), statusPipe[1]);
        _exit(program < 0 ? 1 : 0);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(statusPipe[1]);
    if (intermediate < 0) {
        close(statusPipe[0]);
        return kOutOfResources;
    }
    // With SIGCHLD ignored there is nothing to reap, waitpid fails and the status stays 0.
    int intermediateStatus = 0;
    while (waitpid(intermediate, &intermediateStatus, 0) < 0 && errno == EINTR) {
    }
    // This waits for the exec only, never for the program.
    int execError = 0;
    ssize_t received = 0;
    do {
        received = read(statusPipe[0], &execError, sizeof execError);
    } while (received < 0 && errno == EINTR);
    close(statusPipe[0]);

    if (!WIFEXITED(intermediateStatus) || WEXITSTATUS(intermediateStatus) != 0)
        return kOutOfResources;
    if (received == sizeof execError)
        return execError == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_BAD_FORMAT;
    return kStarted;
}

} // namespace

// A Linux program is not told how to show its first window, so uCmdShow has nowhere to go.
UINT WinExec(LPCSTR lpCmdLine, UINT /*uCmdShow*/) {
    std::vector<std::string> words = SplitOn(lpCmdLine, " \t");
    if (words.empty())
        return ERROR_FILE_NOT_FOUND;
    const std::optional<std::string> path = FindProgram(words.front());
    if (!path)
        return ERROR_FILE_NOT_FOUND;
    return Launch(*path, words);
}
