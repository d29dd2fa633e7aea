#pragma once

#include <string>
#include <vector>

// What a program printed and how it ended.
struct CapturedRun {
    int exitCode = -1; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs a program in the current folder to its end, with its output and error output captured;
// throws when it cannot be started.
CapturedRun RunCapturingOutput(const std::string& program, std::vector<std::string> arguments);
