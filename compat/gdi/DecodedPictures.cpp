#include "DecodedPictures.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// Well beyond the coarsest file time stamps: a file older than this has the times it keeps.
constexpr time_t kSettledSeconds = 3;

bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool DecodedPictures::FileState::operator==(const FileState& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           Same(modified, other.modified) && Same(changed, other.changed);
}

namespace {

DecodedPicture Decode(const std::string& path) {
    BitmapLoadResult loaded = LoadBitmapFile(path);
    if (!loaded.image)
        return {std::nullopt, loaded.bitsPerPixel, std::move(loaded.error)};
    return {SharedPixels(std::move(*loaded.image)), loaded.bitsPerPixel, {}};
}

} // namespace

DecodedPicture DecodedPictures::Load(const std::string& path) {
    // The file's state is taken before it is read: a file that changes meanwhile is kept with
    // its earlier state, so the next load sees the change and decodes it again.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        m_pictures.erase(path);
        return Decode(path);
    }
    const FileState file{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                         status.st_ctim};
    if (auto kept = m_pictures.find(path); kept != m_pictures.end() && kept->second.file == file)
        return {kept->second.pixels, kept->second.bitsPerPixel, {}, status.st_mtim};
    DecodedPicture loaded = Decode(path);
    loaded.modified = status.st_mtim;
    const time_t newest = std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec);
    if (loaded.pixels && m_now() - newest >= kSettledSeconds)
        m_pictures[path] = Decoded{file, *loaded.pixels, loaded.bitsPerPixel};
    else
        m_pictures.erase(path);
    return loaded;
}
