#pragma once

#include <cstddef>
#include <cstdint>

// The built-in word list: common English words of seven lowercase letters in sorted order, each
// stored with its terminating NUL, and the keep chance of each for the search (LatticeSearch).
// The definition is generated at build time from the SCOWL lists.
extern const char kDefaultWords[][8];
extern const std::uint16_t kDefaultKeepChances[];
extern const std::size_t kDefaultWordCount;
