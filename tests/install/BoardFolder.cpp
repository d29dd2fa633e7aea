/*
 * Checks a board folder by content: the grid file against its fixed layout, the pictures byte for
 * byte against the installed ones.
 */
#include "BoardFolder.h"

#include "InstalledTree.h"
#include "support/BoardPictureNames.h"
#include "support/ScratchFolder.h"

#include <algorithm>

namespace fs = std::filesystem;

std::optional<std::array<std::string, 6>> ReadGridWords(const fs::path& file) {
    const std::string text = ReadFile(file);
    constexpr std::size_t kLine = 9; // seven letters, CR, LF
    // Exactly 6 * 9 = 54 bytes; a missing file reads as empty and fails here too.
    if (text.size() != 6 * kLine)
        return std::nullopt;
    std::array<std::string, 6> words;
    for (std::size_t w = 0; w < 6; ++w) {
        const std::string line = text.substr(w * kLine, kLine);
        if (!line.ends_with("\r\n") ||
            !std::all_of(line.begin(), line.end() - 2, [](char c) { return c >= 'a' && c <= 'z'; }))
            return std::nullopt;
        words[w] = line.substr(0, 7);
    }
    return words;
}

std::string PicturesNotAsInstalled(const fs::path& folder, const std::vector<std::string>& own) {
    std::string names;
    // Each name gets a space in front. Existence is tested first because ReadFile gives an empty
    // string for a missing file.
    for (const std::string& name : BoardPictureNames())
        if (std::find(own.begin(), own.end(), name) == own.end() &&
            (!fs::exists(folder / name) ||
             ReadFile(folder / name) != ReadFile(kPictureFolder / name)))
            names += " " + name;
    return names;
}
