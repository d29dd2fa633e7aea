#pragma once

#include "TempWorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A test whose working directory is a fresh temporary folder, removed again afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    // As the working directory reports it, symbolic links resolved.
    std::filesystem::path Folder() const { return std::filesystem::canonical(m_folder.path()); }

private:
    TempWorkingFolder m_folder;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
