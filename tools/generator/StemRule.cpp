/*
 * Cuts a known ending off a word once, at construction, and compares two words by their
 * beginnings.
 */
#include "StemRule.h"

#include <algorithm>
#include <string_view>

namespace {

// The first match wins, so longer endings stand before those they end in: with "s" first,
// "players" would give "player" instead of "play".
constexpr std::string_view kEndings[] = {"ing", "ers", "ies", "ied", "est",
                                         "ed",  "er",  "es",  "ly",  "s"};
constexpr std::size_t kSharedStart = 5;

} // namespace

StemRule::StemRule(const Word& word) : m_word(word), m_stemLength(word.size()) {
    const std::string_view text = asText(word);
    for (std::string_view ending : kEndings) {
        if (text.ends_with(ending)) {
            m_stemLength = text.size() - ending.size();
            break;
        }
    }
}

bool StemRule::sharesStemWith(const StemRule& other) const {
    if (std::equal(m_word.begin(), m_word.begin() + kSharedStart, other.m_word.begin())) {
        return true;
    }
    // Comparing only the shorter stem's length tests whether it begins the other word: "parties"
    // (stem "part") is thus related to "partner" (stem "partn").
    const std::size_t shorter = std::min(m_stemLength, other.m_stemLength);
    return std::equal(m_word.begin(), m_word.begin() + static_cast<std::ptrdiff_t>(shorter),
                      other.m_word.begin());
}
