#include "WinExec.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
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

// glibc's posix_spawn runs the child in the parent's memory until the exec, so a press costs
// no copy of the program's page tables, and it returns the exec's error itself.
UINT Launch(const std::string& path, std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attributes) != 0)
        return kOutOfResources;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return kOutOfResources;
    }
    // The program starts with no handler, mask or descriptor of ours.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t program = 0;
    const int error =
        posix_spawn(&program, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return error == ENOENT                      ? ERROR_FILE_NOT_FOUND
               : error == ENOMEM || error == EAGAIN ? kOutOfResources
                                                    : ERROR_BAD_FORMAT;
    // Reaped when it ends, so that it never stays a zombie of ours; with SIGCHLD ignored the
    // system reaps it, and waitpid returns with ECHILD when it ends.
    try {
        std::thread([program] {
            while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Started all the same; it stays a zombie until Vestrel ends.
    }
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
