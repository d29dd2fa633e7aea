/*
 * Judges the bytes of a grid file and supplies the two word sets they can be judged against.
 * IsValidGrid checks the size, then the form of the lines, then the crossings, then the words, and
 * reports the first fault it meets. The order matters: GridWords cuts at fixed offsets, so it is
 * called only once the form is known to hold. Both sets are arguments, so a caller can pass a
 * small list of its own instead of BuiltInWords and BlockedWords.
 */
#include "GridCheck.h"

#include "StemRule.h"
#include "WordList.h"

#include <algorithm>
#include <fstream>

namespace {

// Seven letters plus CR and LF, so line w starts at byte 9 * w.
constexpr std::size_t kLineLength = 9;

// Copies word.size() characters without looking at the length of the text, which must be at least
// that long.
Word toWord(const std::string& text) {
    Word word{};
    std::copy_n(text.begin(), word.size(), word.begin());
    return word;
}

} // namespace

std::vector<std::string> GridWords(std::string_view content) {
    std::vector<std::string> words;
    // Only complete lines are taken: 20 bytes give two words, and empty content gives none.
    for (std::size_t w = 0; w < 6 && (w + 1) * kLineLength <= content.size(); ++w) {
        words.emplace_back(content.substr(w * kLineLength, 7));
    }
    return words;
}

testing::AssertionResult IsValidGrid(std::string_view content, const std::set<std::string>& allowed,
                                     const std::set<std::string>& blocked) {
    auto failure = [&content]() {
        return testing::AssertionFailure()
               << "in grid file \"" << testing::PrintToString(content) << "\": ";
    };
    if (content.size() != 6 * kLineLength) {
        return failure() << content.size() << " bytes, not 54";
    }
    for (std::size_t w = 0; w < 6; ++w) {
        const std::string_view line = content.substr(w * kLineLength, kLineLength);
        if (!std::all_of(line.begin(), line.begin() + 7,
                         [](char c) { return c >= 'a' && c <= 'z'; }) ||
            line.substr(7) != "\r\n") {
            return failure() << "line " << w << " is not seven letters a to z and CR LF";
        }
    }
    const std::vector<std::string> words = GridWords(content);
    for (std::size_t across = 0; across < 3; ++across) {
        for (std::size_t down = 0; down < 3; ++down) {
            // Words 0 to 2 run across and 3 to 5 down. For across 0 and down 2, letter 5 of word 0
            // must equal letter 1 of word 5.
            if (words[across][2 * down + 1] != words[3 + down][2 * across + 1]) {
                return failure() << "across word " << across << " and down word " << down
                                 << " disagree where they cross";
            }
        }
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (allowed.count(words[i]) == 0) {
            return failure() << words[i] << " is not in the word list";
        }
        if (blocked.count(words[i]) != 0) {
            return failure() << words[i] << " is on the blocklist";
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (StemRule(toWord(words[i])).sharesStemWith(StemRule(toWord(words[j])))) {
                return failure() << words[j] << " and " << words[i]
                                 << " are the same word or share a stem";
            }
        }
    }
    return testing::AssertionSuccess();
}

std::set<std::string> BuiltInWords() {
    const WordList list = WordList::builtIn();
    std::set<std::string> words;
    for (const Word& word : list.words()) {
        words.emplace(asText(word));
    }
    return words;
}

std::set<std::string> BlockedWords() {
    std::set<std::string> blocked;
    std::ifstream lines(GENERATOR_BLOCKLIST);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() != '#') {
            blocked.insert(line);
        }
    }
    return blocked;
}
