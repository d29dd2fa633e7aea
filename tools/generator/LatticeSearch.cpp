/*
 * Indexes the words by their three crossing letters and assembles six of them into a lattice. The
 * constructor builds the tables, which stay unchanged afterwards; draw() and fill() both read them
 * through bucket(). Both fill a Choice from slot 0 upwards, across words in 0 to 2 and down words
 * in 3 to 5, and each slot is tested only against the slots before it. All randomness comes from
 * the caller's Prng, so the number and order of calls to it decide which lattice a seed gives.
 */
#include "LatticeSearch.h"

#include <bit>
#include <stdexcept>

namespace {

constexpr unsigned kLetters = 26;
constexpr unsigned kPatterns = kLetters * kLetters * kLetters;
constexpr std::uint32_t kNoLetters = 0;
// Enough for the built-in list to succeed on practically every run (it needs about a thousand
// draws on average), and few enough that a list which cannot fill the board reaches the full
// search within a few milliseconds.
constexpr unsigned kDraws = 1U << 16;

// Relies on Word holding only a to z: the result, 0 to 25, serves as a table index and as a bit
// number.
unsigned letterAt(const Word& word, std::size_t position) {
    return static_cast<unsigned>(word[position] - 'a');
}

std::uint32_t bitOf(unsigned letter) {
    return std::uint32_t{1} << letter;
}

// Reads the three letters as a base-26 number, so each pattern has its own index below kPatterns.
// For "playing" the letters are l, y, n, or 11, 24, 13, which gives (11 * 26 + 24) * 26 + 13 =
// 8073.
unsigned crossingPattern(unsigned first, unsigned second, unsigned third) {
    return (first * kLetters + second) * kLetters + third;
}

// Letters 1, 3 and 5 of a word; across word w offers its letter 2j+1 to down word j, and a down
// word j needs letter 2w+1 from across word w.
unsigned crossingPattern(const Word& word) {
    return crossingPattern(letterAt(word, 1), letterAt(word, 3), letterAt(word, 5));
}

// The set must not be empty: countr_zero(0) is 32, which is no letter.
unsigned lowestLetter(std::uint32_t letters) {
    return static_cast<unsigned>(std::countr_zero(letters));
}

} // namespace

LatticeSearch::LatticeSearch(std::span<const Word> words,
                             std::span<const std::uint16_t> keepChances)
    : m_words(words.begin(), words.end()), m_keepChances(keepChances.begin(), keepChances.end()),
      m_bucketStart(kPatterns + 1, 0), m_bucketWords(words.size()) {
    if (!m_keepChances.empty() && m_keepChances.size() != m_words.size()) {
        throw std::invalid_argument("one keep chance for each word is needed");
    }
    m_stems.reserve(m_words.size());
    for (const Word& word : m_words) {
        m_stems.emplace_back(word);
        // Counting one place too high lets the running sum below turn the counts into start
        // positions: entry p ends up as the number of words whose pattern is smaller than p. The
        // extra last entry gives the last pattern an end as well.
        ++m_bucketStart[crossingPattern(word) + 1];
    }
    for (unsigned pattern = 0; pattern < kPatterns; ++pattern) {
        m_bucketStart[pattern + 1] += m_bucketStart[pattern];
    }
    // A separate write position for each pattern, so that m_bucketStart itself stays intact while
    // the words are put in place.
    std::vector<std::uint32_t> next(m_bucketStart.begin(), m_bucketStart.end() - 1);
    for (WordIndex i = 0; i < m_words.size(); ++i) {
        const Word& word = m_words[i];
        m_bucketWords[next[crossingPattern(word)]++] = i;
        const unsigned first = letterAt(word, 1);
        const unsigned second = letterAt(word, 3);
        m_firstLetters |= bitOf(first);
        m_secondLetters[first] |= bitOf(second);
        m_thirdLetters[first * kLetters + second] |= bitOf(letterAt(word, 5));
    }
}

std::optional<Lattice> LatticeSearch::find(Prng& prng) const {
    // Also keeps an empty list away from draw(), where below(0) would divide by zero.
    if (m_words.size() < 6) {
        return std::nullopt;
    }
    std::optional<Choice> chosen = draw(prng);
    if (!chosen) {
        Choice tried{};
        CandidateLists lists;
        if (!fill(tried, 0, prng, lists)) {
            return std::nullopt;
        }
        chosen = tried;
    }
    // Across and down words are drawn differently; swapping the two roles at random spreads
    // every word over both.
    const Lattice lattice = latticeOf(*chosen);
    return prng.below(2) == 0 ? lattice : lattice.transposed();
}

std::optional<LatticeSearch::Choice> LatticeSearch::draw(Prng& prng) const {
    Choice chosen{};
    for (unsigned attempt = 0; attempt < kDraws; ++attempt) {
        if (drawInto(chosen, prng)) {
            return chosen;
        }
    }
    return std::nullopt;
}

// Reads only slots it has already filled in this attempt, so what an earlier failed attempt left
// in `chosen` does no harm.
bool LatticeSearch::drawInto(Choice& chosen, Prng& prng) const {
    for (std::size_t across = 0; across < kAcross; ++across) {
        const auto word = static_cast<WordIndex>(prng.below(m_words.size()));
        // keeps() may take a random number and fitsWith() never does, so exchanging the two would
        // change the lattice that a seed gives.
        if (!keeps(word, prng) || !fitsWith(word, chosen, across)) {
            return false;
        }
        chosen[across] = word;
    }
    for (std::size_t slot = kAcross; slot < chosen.size(); ++slot) {
        const auto [top, middle, bottom] = columnLetters(chosen, slot - kAcross);
        const std::span<const WordIndex> words = bucket(crossingPattern(top, middle, bottom));
        // Three across words drawn freely may leave a column with a pattern that no word has;
        // below() must not be called with 0.
        if (words.empty()) {
            return false;
        }
        const WordIndex word = words[static_cast<std::size_t>(prng.below(words.size()))];
        if (!keeps(word, prng) || !fitsWith(word, chosen, slot)) {
            return false;
        }
        chosen[slot] = word;
    }
    return true;
}

// below() gives 0 to 65534, so a chance of 13107 keeps a word in 13107 of 65535 cases, one in
// five, and a chance of 0 drops it every time. A word that is kept anyway uses up no random
// number.
bool LatticeSearch::keeps(WordIndex word, Prng& prng) const {
    return m_keepChances.empty() || m_keepChances[word] == kAlwaysKeep ||
           prng.below(kAlwaysKeep) < m_keepChances[word];
}

// Depth-first search with one level of recursion for each slot. A false return sends the caller on
// to its next candidate, which overwrites chosen[slot]; false from slot 0 means that every choice
// has been tried.
bool LatticeSearch::fill(Choice& chosen, std::size_t slot, Prng& prng,
                         CandidateLists& lists) const {
    if (slot == chosen.size()) {
        return true;
    }
    // Each depth needs a list of its own, since the loop is still drawing from this one while
    // deeper calls fill theirs. The vectors keep their memory between visits.
    std::vector<WordIndex>& candidates = lists[slot];
    collect(allowedLetters(chosen, slot), candidates);
    for (std::size_t drawn = 0; drawn < candidates.size(); ++drawn) {
        const WordIndex word = prng.drawFrom(std::span(candidates), drawn);
        if (fitsWith(word, chosen, slot)) {
            chosen[slot] = word;
            if (fill(chosen, slot + 1, prng, lists)) {
                return true;
            }
        }
    }
    return false;
}

// For an across word, entry `column` holds the letters that still let that column grow into some
// word's pattern. Once slot 2 is chosen, every column therefore has a bucket that is not empty,
// and only a shared stem can still rule a down word out. For a down word each set holds the single
// letter already fixed by the across words.
LatticeSearch::LetterSets LatticeSearch::allowedLetters(const Choice& chosen,
                                                        std::size_t slot) const {
    LetterSets letters{};
    for (std::size_t column = 0; column < kAcross; ++column) {
        const std::size_t position = 2 * column + 1;
        if (slot == 0) {
            letters[column] = m_firstLetters;
        } else if (slot == 1) {
            letters[column] = m_secondLetters[letterAt(m_words[chosen[0]], position)];
        } else if (slot == 2) {
            letters[column] = m_thirdLetters[letterAt(m_words[chosen[0]], position) * kLetters +
                                             letterAt(m_words[chosen[1]], position)];
        }
    }
    if (slot >= kAcross) {
        const std::array<unsigned, kAcross> column = columnLetters(chosen, slot - kAcross);
        for (std::size_t across = 0; across < kAcross; ++across) {
            letters[across] = bitOf(column[across]);
        }
    }
    return letters;
}

std::array<unsigned, LatticeSearch::kAcross>
LatticeSearch::columnLetters(const Choice& chosen, std::size_t column) const {
    // A down word's pattern is fixed by the across words: letter 2c+1 of each, top first.
    const std::size_t position = 2 * column + 1;
    return {letterAt(m_words[chosen[0]], position), letterAt(m_words[chosen[1]], position),
            letterAt(m_words[chosen[2]], position)};
}

void LatticeSearch::collect(const LetterSets& letters, std::vector<WordIndex>& candidates) const {
    candidates.clear();
    // x &= x - 1 clears the lowest set bit, so each loop visits its letters in ascending order:
    // 10100 in binary gives c (bit 2), then e (bit 4). Every word sits in one bucket and every
    // pattern comes up once, so no candidate is listed twice.
    for (std::uint32_t first = letters[0]; first != kNoLetters; first &= first - 1) {
        for (std::uint32_t second = letters[1]; second != kNoLetters; second &= second - 1) {
            for (std::uint32_t third = letters[2]; third != kNoLetters; third &= third - 1) {
                const std::span<const WordIndex> words = bucket(crossingPattern(
                    lowestLetter(first), lowestLetter(second), lowestLetter(third)));
                candidates.insert(candidates.end(), words.begin(), words.end());
            }
        }
    }
}

std::span<const LatticeSearch::WordIndex> LatticeSearch::bucket(unsigned pattern) const {
    return std::span(m_bucketWords)
        .subspan(m_bucketStart[pattern], m_bucketStart[pattern + 1] - m_bucketStart[pattern]);
}

// Also rejects a word that is already chosen, because a word shares its first five letters with
// itself.
bool LatticeSearch::fitsWith(WordIndex word, const Choice& chosen, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (m_stems[word].sharesStemWith(m_stems[chosen[i]])) {
            return false;
        }
    }
    return true;
}

Lattice LatticeSearch::latticeOf(const Choice& chosen) const {
    Lattice lattice;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        lattice.words[i] = m_words[chosen[i]];
    }
    return lattice;
}
