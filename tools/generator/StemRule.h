#pragma once

#include "Word.h"

#include <cstddef>

// When two words count as forms of one another, so that a lattice never holds both.
//
// A word's stem is the word without the first of these endings that it has: -ing, -ers, -ies,
// -ied, -est, -ed, -er, -es, -ly, -s. Two words share a stem when their first five letters
// agree ("teacher", "teaches") or when one stem begins the other ("playing" and "players" both
// give "play"; "play" also begins "playful"). Stems of seven-letter words keep at least four
// letters, so the rule never joins words on a short common start such as "re-" or "con-". It
// errs on the side of calling two words related: a lattice of unrelated words is the aim, and
// the word list is large enough to lose a few pairs.
class StemRule {
public:
    explicit StemRule(const Word& word);

    bool sharesStemWith(const StemRule& other) const;

private:
    Word m_word;
    std::size_t m_stemLength;
};
