#pragma once

#include "Word.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class WordListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words the generator may use, each once.
class WordList {
public:
    // The list built into the program.
    static WordList builtIn();
    // One word a line. Blanks around a word and CR line ends are allowed; entries that are not
    // exactly seven letters a to z are skipped, and repeats count once.
    static WordList fromText(std::string_view text);
    // Like fromText, from a file; throws WordListError when the file cannot be read.
    static WordList fromFile(const std::string& path);

    std::span<const Word> words() const { return m_words; }
    // One for each word, or none: how often the search keeps a word it draws (LatticeSearch).
    // Only the built-in list has them; a list of one's own keeps every word it draws.
    std::span<const std::uint16_t> keepChances() const { return m_keepChances; }

private:
    WordList(std::vector<Word> words, std::span<const std::uint16_t> keepChances)
        : m_words(std::move(words)), m_keepChances(keepChances) {}

    std::vector<Word> m_words;
    std::span<const std::uint16_t> m_keepChances;
};
