#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the user asked for on the command line.
struct CommandLine {
    std::optional<std::uint64_t> seed;
    std::optional<std::string> wordFile;
    bool showHelp = false;
    bool showVersion = false;

    // The arguments after the program name. Throws UsageError for anything it does not know.
    static CommandLine parse(std::span<const char* const> arguments);
};
