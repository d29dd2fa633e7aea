/*
 * Runs a test inside a folder of its own, so relative paths land there, and moves whole files to
 * and from strings byte for byte. SetUp notes the old current directory before it changes it, and
 * TearDown needs that note to go back.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

// Gives each test a fresh temporary folder as its current directory and removes it afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vestrel-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be a writable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = std::filesystem::canonical(pattern);
        std::filesystem::current_path(m_folder);
    }

    void TearDown() override {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        // Empty when SetUp failed before making a folder; then there is nothing to remove.
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
