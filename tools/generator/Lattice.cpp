/*
 * Turns six crossing words into the output file's text, and swaps the two directions of a board.
 */
#include "Lattice.h"

std::string Lattice::gridFileContent() const {
    std::string content;
    for (const Word& word : words) {
        content.append(asText(word));
        content.append("\r\n");
    }
    return content;
}

// Moving the down words to the front is enough, because the crossing rule reads the same with w
// and j exchanged.
Lattice Lattice::transposed() const {
    return {{words[3], words[4], words[5], words[0], words[1], words[2]}};
}
