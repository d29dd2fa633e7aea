#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramResult {
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// A real run of a program in a given folder, its output captured in files of that folder.
class ProgramRun {
public:
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& folder);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();

    pid_t pid() const { return m_pid; }
    // True once the program has `file` open (a link in /proc/<pid>/fd points at it).
    bool hasOpen(const std::filesystem::path& file) const;
    // True once the program has ended; it stays to be collected by wait().
    bool hasEnded() const;
    ProgramResult wait();

private:
    std::filesystem::path m_outFile;
    std::filesystem::path m_errFile;
    pid_t m_pid = -1;
};

// Runs a program to its end.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder);
