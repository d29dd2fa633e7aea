/*
 * Pins down which argument lists CommandLine::parse accepts and what it makes of them. Accepted
 * lists are checked field by field on the returned object, while faulty ones are parameters of a
 * single test that expects UsageError. The lists hold the options alone, without a program name in
 * front.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine parse(const std::vector<const char*>& arguments) {
    return CommandLine::parse(arguments);
}

TEST(CommandLineTest, NoArgumentsMeansBuiltInWordsAndAFreshSeed) {
    const CommandLine line = parse({});
    EXPECT_FALSE(line.seed.has_value());
    EXPECT_FALSE(line.wordFile.has_value());
    EXPECT_FALSE(line.showHelp);
    EXPECT_FALSE(line.showVersion);
}

TEST(CommandLineTest, TakesValuesAfterABlankOrAnEqualsSign) {
    // This seed is 2^64 - 1, the largest that 64 bits hold; one more is among the mistakes below.
    const CommandLine spaced = parse({"--seed", "18446744073709551615", "--words", "my list.txt"});
    EXPECT_EQ(spaced.seed, 18446744073709551615ULL);
    EXPECT_EQ(spaced.wordFile, "my list.txt");
    // Only the first equals sign separates name from value, and a seed of 0 counts as given.
    const CommandLine joined = parse({"--seed=0", "--words=a=b.txt"});
    EXPECT_EQ(joined.seed, 0ULL);
    EXPECT_EQ(joined.wordFile, "a=b.txt");
}

TEST(CommandLineTest, HelpAndVersion) {
    EXPECT_TRUE(parse({"--help"}).showHelp);
    EXPECT_TRUE(parse({"-h"}).showHelp);
    EXPECT_TRUE(parse({"--version"}).showVersion);
}

TEST(CommandLineTest, AnEmptyArgumentIsIgnored) {
    EXPECT_EQ(parse({"", "--seed", "3", ""}).seed, 3ULL);
}

class CommandLineErrorTest : public testing::TestWithParam<std::vector<const char*>> {};

TEST_P(CommandLineErrorTest, IsAUsageError) {
    EXPECT_THROW(parse(GetParam()), UsageError);
}

// The lists cover a missing or empty value, a minus sign, trailing letters, a number past 64 bits,
// an unknown option, a bare word and a value given to a flag.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, CommandLineErrorTest,
    testing::Values(std::vector<const char*>{"--seed"}, std::vector<const char*>{"--words"},
                    std::vector<const char*>{"--seed", "-1"},
                    std::vector<const char*>{"--seed", "12x"},
                    std::vector<const char*>{"--seed", "18446744073709551616"},
                    std::vector<const char*>{"--seed="}, std::vector<const char*>{"--colour"},
                    std::vector<const char*>{"words.txt"}, std::vector<const char*>{"--help=yes"}));

} // namespace
