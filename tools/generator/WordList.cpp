/*
 * Gathers the generator's words from the built-in table, a text or a file. fromFile() reads
 * everything into memory and hands it to fromText(), which drops unusable lines, sorts and removes
 * repeats.
 */
#include "WordList.h"

#include "DefaultWords.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool isWord(std::string_view entry) {
    return entry.size() == std::tuple_size_v<Word> &&
           std::all_of(entry.begin(), entry.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string_view trimmed(std::string_view line) {
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // The last search cannot fail, since a character that is not blank was found above.
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

} // namespace

WordList WordList::builtIn() {
    std::vector<Word> words(kDefaultWordCount);
    for (std::size_t i = 0; i < kDefaultWordCount; ++i) {
        // Copies seven characters and leaves the terminating NUL behind. The order must stay as
        // stored, because keep chances are matched to words by index.
        std::copy_n(kDefaultWords[i], words[i].size(), words[i].begin());
    }
    return WordList(std::move(words), {kDefaultKeepChances, kDefaultWordCount});
}

WordList WordList::fromText(std::string_view text) {
    std::vector<Word> words;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view entry = trimmed(text.substr(0, end));
        // Without a final newline `end` is already text.size(), and end + 1 would reach past the
        // text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (isWord(entry)) {
            Word& word = words.emplace_back();
            std::copy(entry.begin(), entry.end(), word.begin());
        }
    }
    // unique() removes only neighbouring repeats, so the sort must come first. It also makes a
    // seed's result independent of the order of lines in the file.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return WordList(std::move(words), {});
}

WordList WordList::fromFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"),
                                                               std::fclose);
    if (!file) {
        throw WordListError("cannot read the word list " + path + ": " + std::strerror(errno));
    }
    std::string text;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    // fread() returns 0 both at the end and on an error; without this check a partly read list
    // would pass as complete.
    if (std::ferror(file.get())) {
        throw WordListError("cannot read the word list " + path + ": " + std::strerror(errno));
    }
    return fromText(text);
}
