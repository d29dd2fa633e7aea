#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The grid file's six words, or none when it is not six lines of seven letters a to z, each
// ended by CR LF.
std::optional<std::array<std::string, 6>> ReadGridWords(const std::filesystem::path& file);

// The installed pictures that a board folder lacks, or holds in another form than installed,
// apart from those named in `own`, which belong to the user; empty when there are none.
std::string PicturesNotAsInstalled(const std::filesystem::path& folder,
                                   const std::vector<std::string>& own = {});
