/*
 * Turns the generator's arguments into a CommandLine, or throws UsageError with a text for the
 * user. An option given twice keeps its last value.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>

namespace {

std::uint64_t parseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // All three checks are needed: "12x" parses as 12 but stops early, and a number above the
    // 64-bit limit sets only the error. A minus sign fails too, as the type is unsigned.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw UsageError("--seed needs a whole number from 0 to 18446744073709551615, not '" +
                         std::string(text) + "'");
    }
    return seed;
}

} // namespace

CommandLine CommandLine::parse(std::span<const char* const> arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        // Accepts both "--seed=5" and "--seed 5". The second form moves i forward, so the loop
        // does not read the value as an option.
        auto takeValue = [&]() -> std::string_view {
            if (value) {
                return *value;
            }
            if (i + 1 == arguments.size()) {
                throw UsageError(std::string(name) + " needs a value");
            }
            return arguments[++i];
        };
        if (argument.empty()) {
            // The viewer starts the generator as "Tarm.exe " with a trailing blank; a launcher
            // that keeps it as an empty argument must not make the run fail.
            continue;
        }
        if (name == "--seed") {
            line.seed = parseSeed(takeValue());
        } else if (name == "--words") {
            // The whole argument is compared below, not name, so "--help=x" is refused as unknown.
            line.wordFile = std::string(takeValue());
        } else if (argument == "--help" || argument == "-h") {
            line.showHelp = true;
        } else if (argument == "--version") {
            line.showVersion = true;
        } else {
            throw UsageError("unknown argument '" + std::string(argument) + "'");
        }
    }
    return line;
}
