#include "KeepChances.h"

#include "LatticeSearch.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace {

constexpr int kRounds = 12;
constexpr unsigned kPuzzlesPerRound = 20000;
// A word may be used this many times as often as the average word before its chance is lowered.
// Lower targets make the draws reject so many words that the search slows down.
constexpr double kAllowedExcess = 1.25;
// Each round moves a chance only part of the way, so that the counting noise of one round does
// not throw a word far off.
constexpr double kStep = 0.7;
// Far from the small seeds that people and tests pick.
constexpr std::uint64_t kFirstSeed = std::uint64_t{1} << 63;

std::vector<std::uint16_t> quantized(const std::vector<double>& chances) {
    std::vector<std::uint16_t> result;
    result.reserve(chances.size());
    for (double chance : chances) {
        const double scaled = std::round(chance * LatticeSearch::kAlwaysKeep);
        result.push_back(static_cast<std::uint16_t>(std::clamp(scaled, 1.0, 65535.0)));
    }
    return result;
}

std::size_t indexOf(std::span<const Word> words, const Word& word) {
    return static_cast<std::size_t>(std::lower_bound(words.begin(), words.end(), word) -
                                    words.begin());
}

} // namespace

std::vector<std::uint16_t> MeasureKeepChances(std::span<const Word> words, std::ostream& report) {
    std::vector<double> chances(words.size(), 1.0);
    std::uint64_t seed = kFirstSeed;
    unsigned mostUses = 0;
    for (int round = 0; round < kRounds; ++round) {
        const LatticeSearch search(words, quantized(chances));
        std::vector<unsigned> uses(words.size(), 0);
        for (unsigned puzzle = 0; puzzle < kPuzzlesPerRound; ++puzzle) {
            Prng prng(seed++);
            const std::optional<Lattice> lattice = search.find(prng);
            if (!lattice) {
                throw std::runtime_error("the words cannot fill a lattice");
            }
            for (const Word& word : lattice->words) {
                ++uses[indexOf(words, word)];
            }
        }
        const double allowed = kAllowedExcess * 6.0 * kPuzzlesPerRound / double(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            const double ratio = allowed / std::max(uses[i], 1U);
            chances[i] = std::min(1.0, chances[i] * std::pow(ratio, kStep));
        }
        mostUses = *std::max_element(uses.begin(), uses.end());
    }
    report << "most used word in " << mostUses << " of " << kPuzzlesPerRound
           << " puzzles of the last round (average "
           << 6.0 * kPuzzlesPerRound / double(words.size()) << ")";
    return quantized(chances);
}
