// Build-time tool: turns SCOWL word lists into the C++ source of Tarm.exe's built-in word list.
//
// Usage: make-default-words OUTPUT.cpp BLOCKLIST LIST...
//
// Keeps the seven-letter entries written in lowercase a to z only. SCOWL spells proper nouns
// with a capital and marks possessives with an apostrophe, so both drop out by that rule alone.
// Also drops the words of the blocklist, plural and past forms whose base form is in the lists
// too ("baskets" when "basket" is there, "planted" when "plant" is), and comparatives and
// superlatives ("savager", "inanest"), so that the puzzle shows base forms. The lists are read as bytes: whatever their encoding, a byte outside a to z
// rules the entry out.
//
// Last, it measures each word's keep chance for the search (KeepChances.h), so that the
// built-in list gives puzzles in which no word turns up much more often than the others.

#include "KeepChances.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kWordLength = 7;

bool isLowercaseWord(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::set<std::string> readBlocklist(const std::string& path) {
    std::set<std::string> blocked;
    for (const std::string& line : readLines(path)) {
        if (!line.empty() && line.front() != '#') {
            blocked.insert(line);
        }
    }
    return blocked;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The base forms that a plural, third-person or past form could come from.
std::vector<std::string> possibleBaseForms(const std::string& word) {
    std::vector<std::string> bases;
    auto without = [&word](std::size_t count) { return word.substr(0, word.size() - count); };
    if (endsWith(word, "s")) {
        bases.push_back(without(1)); // baskets
    }
    if (endsWith(word, "es")) {
        bases.push_back(without(2)); // glasses
    }
    if (endsWith(word, "ies") || endsWith(word, "ied")) {
        bases.push_back(without(3) + "y"); // parties, carried
    }
    if (endsWith(word, "ed")) {
        bases.push_back(without(2)); // planted
        bases.push_back(without(1)); // changed
        if (word[word.size() - 3] == word[word.size() - 4]) {
            bases.push_back(without(3)); // shipped
        }
    }
    return bases;
}

// A comparative or superlative shows itself by its partner: "savager" beside "savagest",
// "beadiest" beside "beadier". A noun in -er ("teacher", "carrier") or a word that merely ends in
// -est ("harvest", "request") has none, so it stays.
bool isComparisonOfKnownWord(const std::string& word, const std::set<std::string>& known) {
    auto stem = [&word](std::size_t count) { return word.substr(0, word.size() - count); };
    if (endsWith(word, "er")) {
        return known.count(stem(2) + "est") != 0;
    }
    if (endsWith(word, "est")) {
        return known.count(stem(3) + "er") != 0;
    }
    return false;
}

bool isInflectionOfKnownWord(const std::string& word, const std::set<std::string>& known) {
    const std::vector<std::string> bases = possibleBaseForms(word);
    return isComparisonOfKnownWord(word, known) ||
           std::any_of(bases.begin(), bases.end(),
                       [&known](const std::string& base) { return known.count(base) != 0; });
}

std::vector<Word> asWords(const std::vector<std::string>& texts) {
    std::vector<Word> words(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::copy_n(texts[i].begin(), words[i].size(), words[i].begin());
    }
    return words;
}

void writeSource(const std::string& path, const std::vector<std::string>& words,
                 const std::vector<std::uint16_t>& keepChances) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Generated at build time by make-default-words from the SCOWL word lists\n"
           "// (see tools/generator/WORDLIST-LICENSE). Do not edit.\n"
           "#include \"DefaultWords.h\"\n\n"
           "const char kDefaultWords[][8] = {\n";
    for (const std::string& word : words) {
        out << "    \"" << word << "\",\n";
    }
    out << "};\n\nconst std::uint16_t kDefaultKeepChances[] = {";
    for (std::size_t i = 0; i < keepChances.size(); ++i) {
        out << (i % 12 == 0 ? "\n    " : " ") << keepChances[i] << ',';
    }
    out << "\n};\n\nconst std::size_t kDefaultWordCount = " << words.size() << ";\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make-default-words OUTPUT.cpp BLOCKLIST LIST...\n";
        return 2;
    }
    try {
        const std::set<std::string> blocked = readBlocklist(argv[2]);
        std::set<std::string> known;
        for (int i = 3; i < argc; ++i) {
            for (const std::string& line : readLines(argv[i])) {
                if (isLowercaseWord(line)) {
                    known.insert(line);
                }
            }
        }
        std::vector<std::string> words;
        for (const std::string& word : known) {
            if (word.size() == kWordLength && blocked.count(word) == 0 &&
                !isInflectionOfKnownWord(word, known)) {
                words.push_back(word);
            }
        }
        std::cout << "make-default-words: " << words.size() << " words; ";
        const std::vector<std::uint16_t> keepChances =
            MeasureKeepChances(asWords(words), std::cout);
        std::cout << '\n';
        writeSource(argv[1], words, keepChances);
    } catch (const std::exception& e) {
        std::cerr << "make-default-words: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
