/*
 * Starts a program with fork and execv, its output going to two files in its working folder, and
 * gathers exit status and both texts once it ends. m_pid names the child until wait() reaps it; a
 * destructor that still finds one kills and reaps it. hasOpen and hasEnded look at the child
 * without reaping it, so they belong before wait().
 */
#include "ProgramRun.h"

#include "TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder)
    : m_outFile(folder / ".program-out"), m_errFile(folder / ".program-err") {
    // The pointers refer to the caller's strings, which execv does not modify. All text is built
    // before the fork, so the child allocates nothing.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string folderText = folder.string();
    const std::string outText = m_outFile.string();
    const std::string errText = m_errFile.string();

    m_pid = ::fork();
    if (m_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (m_pid == 0) {
        const int out = ::open(outText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Failed setup ends in status 127, as a failed execv does, and wait() reports it like any
        // other exit status.
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0 || ::chdir(folderText.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

ProgramRun::~ProgramRun() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool ProgramRun::hasOpen(const std::filesystem::path& file) const {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(file);
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", error)) {
        // A descriptor closed since the listing gives an empty path here, not an exception.
        if (std::filesystem::read_symlink(entry.path(), error) == wanted) {
            return true;
        }
    }
    return false;
}

bool ProgramRun::hasEnded() const {
    // With WNOHANG, waitid also returns 0 while the child still runs; si_pid then stays 0.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == m_pid;
}

ProgramResult ProgramRun::wait() {
    int status = 0;
    if (::waitpid(m_pid, &status, 0) != m_pid) {
        throw std::runtime_error("waitpid failed");
    }
    // Cleared before the files are read, so that an exception there cannot make the destructor
    // signal a pid already reaped.
    m_pid = -1;
    ProgramResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFileBytes(m_outFile);
    result.err = ReadFileBytes(m_errFile);
    std::filesystem::remove(m_outFile);
    std::filesystem::remove(m_errFile);
    return result;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder) {
    return ProgramRun(program, arguments, folder).wait();
}
