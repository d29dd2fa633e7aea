/*
 * Makes a uniquely named folder under the system's temporary directory and moves the process into
 * it; destruction moves back first and then deletes the folder with its contents. The working
 * directory belongs to the whole process, so nested objects must go in reverse order of
 * construction.
 */
#include "TempWorkingFolder.h"

#include <stdexcept>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TempWorkingFolder::TempWorkingFolder() : m_previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "vestrel-board-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so the pattern holds the real name only afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
    fs::current_path(m_path);
}

TempWorkingFolder::~TempWorkingFolder() {
    fs::current_path(m_previous);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void TempWorkingFolder::Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + std::string(name));
}

void TempWorkingFolder::WriteScript(std::string_view name, std::string_view body) const {
    Write(name, "#!/bin/sh\n" + std::string(body));
    fs::permissions(m_path / name, fs::perms::owner_all, fs::perm_options::replace);
}

bool TempWorkingFolder::Exists(std::string_view name) const {
    return fs::exists(m_path / name);
}
