/*
 * Checks which words a WordList keeps from a text, from a file and from the built-in list. The
 * table of entries covers the parsing rules by comparing the whole resulting list, so a word
 * wrongly kept fails a case just as a lost one does. The file tests add the reading and its
 * errors, and the last test looks for samples that the built-in list must or must not hold.
 */
#include "GridCheck.h"
#include "WordList.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps the order of words(), so expected lists must be written in that order:
// "kitchen\nbalance\n" gives balance first.
std::vector<std::string> textsOf(const WordList& list) {
    std::vector<std::string> texts;
    for (const Word& word : list.words()) {
        texts.emplace_back(asText(word));
    }
    return texts;
}

struct EntryCase {
    const char* name;
    const char* text;
    std::vector<std::string> kept;
};

class WordListEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(WordListEntryTest, KeepsOnlySevenLettersAToZ) {
    EXPECT_EQ(textsOf(WordList::fromText(GetParam().text)), GetParam().kept);
}

// Most rejected entries with a wrong character are seven bytes long, such as kitch'n and kitch3n,
// so only the character rule can drop them. The Latin-1 entry is seven bytes too, while the UTF-8
// one is eight, since its accented letter takes two. Kitchen must be dropped, not turned into
// small letters, or kitchen would show up in the result.
INSTANTIATE_TEST_SUITE_P(
    Entries, WordListEntryTest,
    testing::Values(
        EntryCase{"plain_lines", "kitchen\nbalance\n", {"balance", "kitchen"}},
        EntryCase{"no_final_line_end", "kitchen", {"kitchen"}},
        EntryCase{"crlf_and_blanks", "  kitchen \r\n\tbalance\r\n", {"balance", "kitchen"}},
        EntryCase{"other_lengths", "kitche\nkitchens\n\nbalance\n", {"balance"}},
        EntryCase{
            "capitals_and_signs", "Kitchen\nKITCHEN\nkitch'n\nkitch-n\nbalance\n", {"balance"}},
        EntryCase{"digits_and_blanks_inside", "kitch3n\nkit hen\nbalance\n", {"balance"}},
        EntryCase{"latin1_and_utf8_letters", "caf\xe9ine\ncaf\xc3\xa9ine\nbalance\n", {"balance"}},
        EntryCase{"repeats_count_once", "kitchen\nbalance\nkitchen\n", {"balance", "kitchen"}}),
    [](const testing::TestParamInfo<EntryCase>& param) { return param.param.name; });

using WordListFileTest = ScratchFolder;

TEST_F(WordListFileTest, ReadsAFile) {
    WriteFile("words.txt", "kitchen\r\nbalance\r\nnot-one\r\n");
    EXPECT_EQ(textsOf(WordList::fromFile("words.txt")),
              (std::vector<std::string>{"balance", "kitchen"}));
}

// The message must name the file. A folder is a case of its own because on Linux it can be opened
// for reading and only the read fails.
TEST_F(WordListFileTest, AFileThatCannotBeReadIsAnError) {
    try {
        WordList::fromFile("missing.txt");
        FAIL() << "no error for a missing file";
    } catch (const WordListError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
    std::filesystem::create_directory("folder.txt");
    EXPECT_THROW(WordList::fromFile("folder.txt"), WordListError);
}

TEST(WordListTest, BuiltInListHoldsCommonBaseFormsOnly) {
    const std::set<std::string> words = BuiltInWords();
    EXPECT_GT(words.size(), 3000U);
    // A set holds a word once, so equal sizes rule out a repeat in words().
    EXPECT_EQ(words.size(), WordList::builtIn().words().size()) << "repeated entries";
    for (const char* common : {"kitchen", "morning", "balance", "picture", "country", "teacher"}) {
        EXPECT_EQ(words.count(common), 1U) << common;
    }
    // Plurals, third persons and pasts of words that are in the lists themselves.
    for (const char* inflected :
         {"baskets", "planted", "changed", "carried", "stopped", "glasses"}) {
        EXPECT_EQ(words.count(inflected), 0U) << inflected;
    }
    // Proper nouns: SCOWL spells them with a capital.
    for (const char* proper : {"january", "england", "germany"}) {
        EXPECT_EQ(words.count(proper), 0U) << proper;
    }
    for (const std::string& blocked : BlockedWords()) {
        EXPECT_EQ(words.count(blocked), 0U) << blocked;
    }
}

} // namespace
