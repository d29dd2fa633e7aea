// The word generator: the search for one lattice in the process, and a whole run of Tarm.exe
// from its start to the grid file written and the process gone. Each repetition times a single
// search or a single run, so that the median the aggregates report is the median of single runs.
//
//   generator_bench --benchmark_repetitions=1000 --benchmark_report_aggregates_only=true
#include "LatticeSearch.h"
#include "WordList.h"

#include "support/TempWorkingFolder.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <spawn.h>
#include <sys/wait.h>

namespace {

// Seeds of our own, advanced on every run, so that each repetition searches anew.
std::uint64_t g_nextSeed = 0;

void BM_LatticeSearch(benchmark::State& state) {
    const WordList words = WordList::builtIn();
    const LatticeSearch search(words.words(), words.keepChances());
    for (auto _ : state) {
        Prng prng(g_nextSeed++);
        std::optional<Lattice> lattice = search.find(prng);
        if (!lattice)
            state.SkipWithError("the built-in list filled no lattice");
        benchmark::DoNotOptimize(lattice);
    }
}
BENCHMARK(BM_LatticeSearch)->Unit(benchmark::kMicrosecond)->Iterations(1);

// What Tarm.exe does before its search: the built-in list and the search's index.
void BM_BuiltInListAndIndex(benchmark::State& state) {
    for (auto _ : state) {
        const WordList words = WordList::builtIn();
        const LatticeSearch search(words.words(), words.keepChances());
        benchmark::DoNotOptimize(&search);
    }
}
BENCHMARK(BM_BuiltInListAndIndex)->Unit(benchmark::kMicrosecond)->Iterations(1);

// Starts a program in the current folder and waits for it; true when it exited with status 0.
bool RunToEnd(char* program) {
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Tarm.exe started as the viewer starts it, in a folder of its own, waited for to its end.
void BM_TarmExeRun(benchmark::State& state) {
    const TempWorkingFolder folder;
    char program[] = TARM_EXE;
    for (auto _ : state) {
        if (!RunToEnd(program) || !folder.Exists("outfile05.txt")) {
            state.SkipWithError("Tarm.exe did not write the grid file");
            break;
        }
    }
}
BENCHMARK(BM_TarmExeRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same for a program that does nothing: what starting and ending a process costs here.
void BM_EmptyProgramRun(benchmark::State& state) {
    char program[] = "/bin/true";
    for (auto _ : state) {
        if (!RunToEnd(program)) {
            state.SkipWithError("/bin/true did not run");
            break;
        }
    }
}
BENCHMARK(BM_EmptyProgramRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
