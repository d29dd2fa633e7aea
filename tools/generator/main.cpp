// Tarm.exe: writes six crossing seven-letter words to outfile05.txt in the current folder for
// the Vestrel viewer, which starts it on every press of Update Screen.

#include "CommandLine.h"
#include "GridFileWriter.h"
#include "LatticeSearch.h"
#include "Prng.h"
#include "WordList.h"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <sys/random.h>
#include <unistd.h>

namespace {

constexpr const char* kGridFile = "outfile05.txt";
// The usage text states this wait as 2 seconds, so the two must change together.
constexpr std::chrono::milliseconds kLockWait{2000};

// The usage text promises these numbers to callers, so they must keep their values.
enum ExitStatus { kSuccess = 0, kFailure = 1, kUsage = 2 };

constexpr const char* kUsageText =
    R"(Usage: Tarm.exe [--seed N] [--words FILE]

Writes six seven-letter words that cross as a lattice to outfile05.txt in the
current folder: three across, top to bottom, then three down, left to right, one
word a line, each line ending in CR LF.

  --seed N       pick the words from seed N (0 to 18446744073709551615); the same
                 seed and word list give the same file. Without it every run differs.
  --words FILE   take the words from FILE, one a line, instead of the built-in list
                 of common English words; entries that are not seven letters a to z
                 are skipped.
  --help         show this help and exit.
  --version      show the version and exit.

The file is replaced under the lock that Vestrel takes to read it. If the lock
stays taken for 2 seconds, or the words cannot fill a lattice, Tarm.exe says why,
exits with status 1 and leaves the file as it was. Wrong arguments give status 2.
The built-in words come from SCOWL by Kevin Atkinson (see WORDLIST-LICENSE).
)";

// Falls back on the clock if the system gives no full eight random bytes. The process id goes into
// the upper half so that two runs reading the same clock value still get different seeds.
std::uint64_t freshSeed() {
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) {
        return seed;
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
}

// Loads the words, searches, and writes last, so a bad word list or a failed search ends the run
// before the grid file is opened. Exceptions pass through to main(), which turns them into
// messages and exit statuses.
int run(const CommandLine& line) {
    const WordList words = line.wordFile ? WordList::fromFile(*line.wordFile) : WordList::builtIn();
    const LatticeSearch search(words.words(), words.keepChances());
    // A given seed is used as it is, 0 included, because the test asks whether the option is
    // present and not what its value is.
    Prng prng(line.seed ? *line.seed : freshSeed());
    const std::optional<Lattice> lattice = search.find(prng);
    if (!lattice) {
        std::cerr << "Tarm.exe: "
                  << (line.wordFile ? "the word list " + *line.wordFile : "the built-in word list")
                  << " cannot fill a lattice: among its " << words.words().size()
                  << " words of seven letters a to z there are no six, no two sharing a stem,"
                     " that cross at all nine squares; "
                  << kGridFile << " was left as it was\n";
        return kFailure;
    }
    // The content is complete before the writer takes the lock, so the viewer is not kept waiting
    // during the search.
    GridFileWriter(kLockWait).write(kGridFile, lattice->gridFileContent());
    return kSuccess;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    // Parsing has its own try block because wrong arguments end with status 2 and a hint, while
    // later failures end with 1.
    try {
        line = CommandLine::parse({argv + 1, static_cast<std::size_t>(argc - 1)});
    } catch (const UsageError& e) {
        std::cerr << "Tarm.exe: " << e.what() << "\nTry 'Tarm.exe --help'.\n";
        return kUsage;
    }
    // Help and version return before any word is loaded or the grid file is touched; if both are
    // asked for, help wins.
    if (line.showHelp) {
        std::cout << kUsageText;
        return kSuccess;
    }
    if (line.showVersion) {
        std::cout << "Tarm.exe " VESTREL_VERSION "\n";
        return kSuccess;
    }
    // The first handler that fits is taken, so the two specific types must stand before
    // std::exception, from which both derive.
    try {
        return run(line);
    } catch (const WordListError& e) {
        std::cerr << "Tarm.exe: " << e.what() << "; " << kGridFile << " was left as it was\n";
        return kFailure;
    } catch (const GridFileError& e) {
        // Unlike the other handlers, this one adds no promise about the grid file: the failure may
        // come after writing has begun, so only the writer's own message speaks of its state.
        std::cerr << "Tarm.exe: " << e.what() << '\n';
        return kFailure;
    } catch (const std::exception& e) {
        // Only the search can get here (out of memory), before the file is touched.
        std::cerr << "Tarm.exe: " << e.what() << "; " << kGridFile << " was left as it was\n";
        return kFailure;
    }
}
