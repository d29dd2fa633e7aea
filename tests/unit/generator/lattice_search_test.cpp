#include "GridCheck.h"
#include "LatticeSearch.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kSeeds = 1000;

std::string gridOf(const LatticeSearch& search, std::uint64_t seed) {
    Prng prng(seed);
    const std::optional<Lattice> lattice = search.find(prng);
    return lattice ? lattice->gridFileContent() : std::string();
}

TEST(LatticeSearchTest, AThousandSeedsGiveValidVariedLattices) {
    const WordList words = WordList::builtIn();
    const LatticeSearch search(words.words(), words.keepChances());
    const std::set<std::string> allowed = BuiltInWords();
    const std::set<std::string> blocked = BlockedWords();

    std::set<std::string> grids;
    std::map<std::string, int> uses;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
        const std::string grid = gridOf(search, seed);
        ASSERT_TRUE(IsValidGrid(grid, allowed, blocked)) << "seed " << seed;
        grids.insert(grid);
        for (const std::string& word : GridWords(grid)) {
            ++uses[word];
        }
    }
    EXPECT_GE(grids.size(), kSeeds * 99 / 100);
    const auto mostUsed = std::max_element(
        uses.begin(), uses.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(mostUsed->second, static_cast<int>(kSeeds / 100))
        << mostUsed->first << " is in " << mostUsed->second << " of " << kSeeds << " lattices";
}

TEST(LatticeSearchTest, TheSameSeedGivesTheSameLattice) {
    const WordList words = WordList::builtIn();
    const LatticeSearch first(words.words(), words.keepChances());
    const LatticeSearch second(words.words(), words.keepChances());
    for (std::uint64_t seed : {0ULL, 1ULL, 42ULL, 18446744073709551615ULL}) {
        EXPECT_EQ(gridOf(first, seed), gridOf(second, seed)) << "seed " << seed;
    }
    EXPECT_NE(gridOf(first, 1), gridOf(first, 2));
}

// Small hand-made lists. A word "kakbkck" has the crossing letters a, b, c at positions 1, 3 and
// 5 and its own filler letter elsewhere; the fillers keep the words apart in their first five
// letters and give none of the endings the stem rule strips.
std::string fillerWord(char filler, const char (&crossing)[4]) {
    return {filler, crossing[0], filler, crossing[1], filler, crossing[2], filler};
}

// The only lattice of these six: across abc, def, ghi; down adg, beh, cfi.
std::vector<std::string> sixThatFill() {
    return {fillerWord('k', "abc"), fillerWord('m', "def"), fillerWord('p', "ghi"),
            fillerWord('u', "adg"), fillerWord('w', "beh"), fillerWord('z', "cfi")};
}

WordList listOf(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry + "\n";
    }
    return WordList::fromText(text);
}

TEST(LatticeSearchTest, SixWordsThatFillAreFoundWithEverySeed) {
    const WordList words = listOf(sixThatFill());
    const LatticeSearch search(words.words());
    const std::vector<std::string> expected = sixThatFill();
    const std::set<std::string> allowed(expected.begin(), expected.end());
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        EXPECT_TRUE(IsValidGrid(gridOf(search, seed), allowed, {})) << "seed " << seed;
    }
}

int usesOf(const std::string& word, const LatticeSearch& search, std::uint64_t seeds) {
    int uses = 0;
    for (std::uint64_t seed = 0; seed < seeds; ++seed) {
        const std::vector<std::string> words = GridWords(gridOf(search, seed));
        uses += static_cast<int>(std::count(words.begin(), words.end(), word));
    }
    return uses;
}

TEST(LatticeSearchTest, AWordWithALowKeepChanceIsRarelyUsed) {
    // The twin crosses like the second down word of the six, so either of the two completes
    // the lattice.
    std::vector<std::string> entries = sixThatFill();
    const std::string twin = fillerWord('y', "beh");
    entries.push_back(twin);
    const WordList words = listOf(entries);
    std::vector<std::uint16_t> chances(words.words().size(), LatticeSearch::kAlwaysKeep);
    const auto twinAt = std::find_if(words.words().begin(), words.words().end(),
                                     [&twin](const Word& word) { return asText(word) == twin; });
    ASSERT_NE(twinAt, words.words().end());

    EXPECT_GT(usesOf(twin, LatticeSearch(words.words(), chances), 200), 60);
    chances[static_cast<std::size_t>(twinAt - words.words().begin())] = 1;
    EXPECT_LT(usesOf(twin, LatticeSearch(words.words(), chances), 200), 5);

    chances.pop_back();
    EXPECT_THROW(LatticeSearch(words.words(), chances), std::invalid_argument);
}

struct UnfillableCase {
    const char* name;
    std::vector<std::string> entries;
};

std::vector<std::string> withoutLast(std::vector<std::string> entries) {
    entries.pop_back();
    return entries;
}

std::vector<std::string> withStemSharingPair() {
    // Across abc and down abc: a lattice exists only with two words that agree in their first
    // five letters.
    return {fillerWord('k', "abc"),      fillerWord('m', "bef"), fillerWord('p', "chi"),
            std::string("kakbkc") + "u", fillerWord('w', "beh"), fillerWord('z', "cfi")};
}

std::vector<std::string> symmetricWithStrangers() {
    // Across and down would have to be the same three words; the strangers cross nothing.
    return {fillerWord('k', "abc"), fillerWord('m', "bef"), fillerWord('p', "cfi"),
            fillerWord('q', "xxx"), fillerWord('v', "www"), fillerWord('j', "ooo")};
}

class UnfillableListTest : public testing::TestWithParam<UnfillableCase> {};

TEST_P(UnfillableListTest, FindsNothing) {
    const WordList words = listOf(GetParam().entries);
    const LatticeSearch search(words.words());
    Prng prng(7);
    EXPECT_FALSE(search.find(prng).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnfillableListTest,
    testing::Values(UnfillableCase{"empty", {}},
                    UnfillableCase{"five_of_the_six", withoutLast(sixThatFill())},
                    UnfillableCase{"only_with_a_shared_stem", withStemSharingPair()},
                    UnfillableCase{"only_with_words_twice", symmetricWithStrangers()}),
    [](const testing::TestParamInfo<UnfillableCase>& param) { return param.param.name; });

} // namespace
