#include "StemRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

Word word(const std::string& text) {
    Word result{};
    std::copy_n(text.begin(), result.size(), result.begin());
    return result;
}

struct StemCase {
    const char* first;
    const char* second;
    bool shared;
};

class StemRuleTest : public testing::TestWithParam<StemCase> {};

TEST_P(StemRuleTest, DecidesBothWaysAlike) {
    const StemRule first(word(GetParam().first));
    const StemRule second(word(GetParam().second));
    EXPECT_EQ(first.sharesStemWith(second), GetParam().shared);
    EXPECT_EQ(second.sharesStemWith(first), GetParam().shared);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, StemRuleTest,
    testing::Values(StemCase{"kitchen", "kitchen", true},  // the same word
                    StemCase{"teacher", "teaches", true},  // first five letters
                    StemCase{"painted", "painter", true},  // first five letters
                    StemCase{"playing", "players", true},  // stems "play" and "play"
                    StemCase{"playing", "playful", true},  // "play" begins "playful"
                    StemCase{"happily", "happier", true},  // "happi" both
                    StemCase{"writing", "written", true},  // "writ" begins "written"
                    StemCase{"kitchen", "chicken", false}, // same letters, other words
                    StemCase{"present", "prevent", false}, // share only "pre"
                    StemCase{"control", "contour", false}, // share only "con"
                    StemCase{"station", "stamina", false}));

} // namespace
