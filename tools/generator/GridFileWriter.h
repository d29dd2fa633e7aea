#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

class GridFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the grid file's content under the exclusive lock that the viewer takes to read it,
// so the viewer sees the old grid, the new grid, or a file it may not open, never half a grid.
class GridFileWriter {
public:
    explicit GridFileWriter(std::chrono::milliseconds lockWait) : m_lockWait(lockWait) {}

    // Throws GridFileError when the file cannot be opened, the lock does not come free within
    // the wait, or the write fails. In each case the file keeps the content it had, and a file
    // that was not there before is not there after.
    void write(const std::string& path, std::string_view content) const;

private:
    std::chrono::milliseconds m_lockWait;
};
