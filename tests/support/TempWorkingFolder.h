#pragma once

#include <filesystem>
#include <string_view>

// A fresh temporary folder that is the process's working directory while the object lives. The
// board looks every file up by bare name in the working directory, as the program does.
class TempWorkingFolder {
public:
    TempWorkingFolder();
    ~TempWorkingFolder();
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes (or overwrites) a file in the folder with exactly these bytes.
    void Write(std::string_view name, std::string_view bytes) const;
    // Writes an executable shell script.
    void WriteScript(std::string_view name, std::string_view body) const;
    bool Exists(std::string_view name) const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
