#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The six words of a grid file, in file order; assumes the file is well formed.
std::vector<std::string> GridWords(std::string_view content);

// Everything the viewer and the player rely on in a grid file the generator wrote: 54 bytes,
// six lines of seven letters a to z ending in CR LF, the nine crossings agreeing, six different
// words from `allowed`, none on `blocked`, no two sharing a stem.
testing::AssertionResult IsValidGrid(std::string_view content, const std::set<std::string>& allowed,
                                     const std::set<std::string>& blocked);

std::set<std::string> BuiltInWords();
std::set<std::string> BlockedWords();
