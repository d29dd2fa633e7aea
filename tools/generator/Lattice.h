#pragma once

#include "Word.h"

#include <array>
#include <string>

// Six words on the board: 0 to 2 across, top to bottom; 3 to 5 down, left to right. Letter
// 2j+1 of across word w is letter 2w+1 of down word j.
struct Lattice {
    std::array<Word, 6> words;

    // The grid file: the six words in order, each followed by CR LF (54 bytes).
    std::string gridFileContent() const;
    // The same board with across and down swapped; it is a lattice whenever this one is.
    Lattice transposed() const;
};
