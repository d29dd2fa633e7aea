/*
 * Gives a test a uniquely named folder of its own, and reads and writes whole files as bytes,
 * throwing when that fails.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>

TempFolder::TempFolder() {
    // mkdtemp writes the chosen name over the six X's, so the string must be writable and holds
    // the real path afterwards.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "generator-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors on bytes still buffered, which the stream's destructor
    // would swallow.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}
