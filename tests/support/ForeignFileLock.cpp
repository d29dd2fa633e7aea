/*
 * Runs flock with a small shell script and talks to it over two pipes. The constructor blocks
 * until the script reports the lock; the destructor closes the script's input and waits for the
 * process to end.
 */
#include "ForeignFileLock.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

ForeignFileLock::ForeignFileLock(const std::string& path) {
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes for flock");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies survive exec while the originals close, so the child does not hold the writing
    // end of its own input, which would keep its read from ending.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The shell runs while the lock is held: it reports, then waits until its input closes.
    std::vector<std::string> args = {"flock", "--exclusive", path,
                                     "sh",    "-c",          "echo locked; read release"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&m_pid, "flock", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the child's writing end still open here, the loop below would not see end of file if
    // flock ended silently.
    close(toChild[0]);
    close(fromChild[1]);
    m_releaseFd = toChild[1];
    if (spawned != 0) {
        close(fromChild[0]);
        close(m_releaseFd);
        throw std::runtime_error("cannot start flock");
    }
    std::string said;
    char c = 0;
    while (read(fromChild[0], &c, 1) == 1 && c != '\n')
        said += c;
    close(fromChild[0]);
    if (said != "locked") {
        close(m_releaseFd);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("flock did not take the lock on " + path);
    }
}

ForeignFileLock::~ForeignFileLock() {
    // Closing comes first: the shell waits for its input to end, so waiting before that would
    // block forever.
    close(m_releaseFd);
    waitpid(m_pid, nullptr, 0);
}
