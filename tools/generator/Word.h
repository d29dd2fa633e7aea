#pragma once

#include <array>
#include <string_view>

// One entry of the lattice: exactly seven lowercase letters a to z, no terminator.
using Word = std::array<char, 7>;

inline std::string_view asText(const Word& word) {
    return {word.data(), word.size()};
}
