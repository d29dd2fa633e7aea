#pragma once

#include "BitmapLoader.h"
#include "SharedPixels.h"

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

// A picture as loaded. Every load of an unchanged file gives the same pixels, shared, not a copy.
struct DecodedPicture {
    std::optional<SharedPixels> pixels; // none on failure
    int bitsPerPixel = 0;
    std::string error;   // why it failed; empty on success
    timespec modified{}; // the file's modification time as it was read
};

// Pictures kept decoded by file. A press loads all 42 pictures anew, nearly always from files
// that have not changed since the press before, and decoding them is most of what a press
// spends on its pictures on a scaled screen. A file is taken as unchanged while its device,
// inode, size and modification and change times are the same; a write, a replacement or a
// change of its times changes one of them. Only a file whose times are some seconds old is
// kept: the clock that stamps a file ticks coarsely (milliseconds, or whole seconds on some
// network file systems), so a file written twice within one tick keeps its times.
class DecodedPictures {
public:
    using Clock = time_t (*)();
    explicit DecodedPictures(Clock now = [] { return std::time(nullptr); }) : m_now(now) {}

    // The picture in the file, decoded now or as decoded before from the same unchanged file.
    DecodedPicture Load(const std::string& path);

private:
    struct FileState {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const FileState& other) const;
    };
    struct Decoded {
        FileState file;
        SharedPixels pixels;
        int bitsPerPixel = 0;
    };

    Clock m_now;
    std::map<std::string, Decoded> m_pictures; // by the name the picture was loaded by
};
