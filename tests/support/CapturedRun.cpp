/*
 * Starts a program through ChildProcess with output and errors on pipes, drains both until they
 * close, then waits for its exit status.
 */
#include "CapturedRun.h"

#include "ChildProcess.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// Reads both pipes together until both are closed, so a program that fills one of them while
// the other is being read cannot stall.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report POLLHUP without POLLIN, so any event leads to a read, which
            // then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll ignores a negative descriptor, so this entry drops out; the descriptor
                // itself stays open until the ChildProcess closes it.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

CapturedRun RunCapturingOutput(const std::string& program, std::vector<std::string> arguments) {
    ChildLaunch launch;
    launch.argv = {program};
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    launch.output = ChildStream::Piped;
    launch.errors = ChildStream::Piped;
    ChildProcess child(launch);
    CapturedRun run;
    ReadBoth(child.Output(), child.Errors(), run.out, run.err);
    // Waiting before the pipes are drained could hang: a child blocked on a full pipe does not
    // exit.
    run.exitCode = child.Wait().StatusOrMinusOne();
    return run;
}
