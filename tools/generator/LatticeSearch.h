#pragma once

#include "Lattice.h"
#include "Prng.h"
#include "StemRule.h"
#include "Word.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Finds six words that cross at the nine squares of the board.
//
// Across word w and down word j meet where letter 2j+1 of the one is letter 2w+1 of the other,
// so every word takes part only through its letters 1, 3 and 5: its crossing pattern. The nine
// crossing letters form a 3 by 3 square whose rows are the across words' patterns and whose
// columns are the down words' patterns, and the words are indexed by pattern.
//
// The search first draws: three across words at random from the whole list, then each down word
// at random from the words of the pattern that the across words give its column. A draw that
// does not make a lattice is dropped whole and drawn again. Left alone, this favours words whose
// crossing letters are common where they cross ("inanest" fits under almost any three words
// ending in -ing), so that a few words would turn up in many puzzles. A word list can therefore
// give each word a keep chance: a drawn word is kept only with that chance, and the built-in list
// comes with chances measured at build time that even out how often each word is used.
//
// Only if many draws fail (a small or unlucky list) does the search fall back to trying every
// choice, still in random order: top, middle and bottom word, then the three down words, each
// from the words that leave every column completable. That stage ignores the keep chances and
// backtracks through every branch, so a list that cannot fill the board is recognised as such.
class LatticeSearch {
public:
    // A keep chance of kAlwaysKeep keeps the word on every draw.
    static constexpr std::uint16_t kAlwaysKeep = 65535;

    // `keepChances` is empty, or gives one chance for each word, out of kAlwaysKeep.
    explicit LatticeSearch(std::span<const Word> words,
                           std::span<const std::uint16_t> keepChances = {});

    // A random lattice of six different words, no two sharing a stem; nothing when the words
    // cannot fill one.
    std::optional<Lattice> find(Prng& prng) const;

private:
    static constexpr std::size_t kAcross = 3;
    using WordIndex = std::uint32_t;
    using Choice = std::array<WordIndex, 6>;
    // For each of the three pattern positions, the letters allowed there (bit c for 'a' + c).
    using LetterSets = std::array<std::uint32_t, 3>;
    using CandidateLists = std::array<std::vector<WordIndex>, 6>;

    std::optional<Choice> draw(Prng& prng) const;
    bool drawInto(Choice& chosen, Prng& prng) const;
    bool keeps(WordIndex word, Prng& prng) const;
    bool fill(Choice& chosen, std::size_t slot, Prng& prng, CandidateLists& lists) const;
    LetterSets allowedLetters(const Choice& chosen, std::size_t slot) const;
    std::array<unsigned, kAcross> columnLetters(const Choice& chosen, std::size_t column) const;
    void collect(const LetterSets& letters, std::vector<WordIndex>& candidates) const;
    std::span<const WordIndex> bucket(unsigned pattern) const;
    bool fitsWith(WordIndex word, const Choice& chosen, std::size_t count) const;
    Lattice latticeOf(const Choice& chosen) const;

    std::vector<Word> m_words;
    std::vector<std::uint16_t> m_keepChances; // empty: every word always kept
    std::vector<StemRule> m_stems;
    std::vector<std::uint32_t> m_bucketStart; // by crossing pattern, into m_bucketWords
    std::vector<WordIndex> m_bucketWords;
    // Which letters some pattern has first; after a given first letter, which it has second;
    // after a given first two, which it has third. They say what a down word may still become
    // once one, two or three across words are chosen.
    std::uint32_t m_firstLetters = 0;
    std::array<std::uint32_t, 26> m_secondLetters{};
    std::array<std::uint32_t, 26 * 26> m_thirdLetters{};
};
