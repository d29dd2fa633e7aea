#pragma once

#include "probe/ProbeExit.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// vestrel_process_probe running as a second process, with its standard input and output piped
// to the test. Destroying it releases the probe and reaps it.
class ProbeProcess {
public:
    explicit ProbeProcess(std::vector<std::string> arguments) {
        int toProbe[2];
        int fromProbe[2];
        if (pipe2(toProbe, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe for the probe");
        if (pipe2(fromProbe, O_CLOEXEC) != 0) {
            close(toProbe[0]);
            close(toProbe[1]);
            throw std::runtime_error("no pipe for the probe");
        }
        std::string program = VESTREL_PROCESS_PROBE;
        std::vector<char*> argv{program.data()};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toProbe[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromProbe[1], STDOUT_FILENO);
        const int error =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toProbe[0]);
        close(fromProbe[1]);
        m_input = toProbe[1];
        m_output = fromProbe[0];
        if (error != 0) {
            m_pid = -1;
            close(m_input);
            close(m_output);
            throw std::runtime_error("the probe did not start: " + program);
        }
    }
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    ~ProbeProcess() { Finish(); }

    // The byte the probe writes once it is ready, or '\0' when it ended without one.
    char ReadReport() {
        char byte = '\0';
        return read(m_output, &byte, 1) == 1 ? byte : '\0';
    }

    // Releases the probe, waits for it and returns its exit code (-1 if it did not exit).
    int Finish() {
        if (m_pid < 0)
            return m_exitCode;
        close(m_input);
        close(m_output);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_exitCode;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_exitCode = -1;
};

// Runs the probe to its end and returns its exit code.
inline int RunProbe(std::vector<std::string> arguments) {
    ProbeProcess probe(std::move(arguments));
    return probe.Finish();
}
