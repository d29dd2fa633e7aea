#pragma once

#include "Word.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

// The keep chances (see LatticeSearch) that even out how often the search uses each word.
//
// Where the across words' crossing letters are common, some words fit almost every column and
// plain random draws would put them into many puzzles. This runs the search again and again on
// fixed seeds, counts how often each word is used, and lowers the keep chance of every word used
// more than a little above the average, raising it again for words that fall below; each round
// shifts the use onto other words, so several rounds settle it. `words` must be sorted and must
// fill a lattice. What it achieved is written to `report`.
std::vector<std::uint16_t> MeasureKeepChances(std::span<const Word> words, std::ostream& report);
