#include "DecodedPictures.h"

#include "support/BmpWriter.h"
#include "support/ScratchFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kColourBefore = 0x102030;
constexpr std::uint32_t kColourAfter = 0x405060;

// A picture is read again whenever its file may have changed since the last load, so a picture
// changed between two presses shows at the next. The clock runs an hour ahead, so that every
// file counts as settled and the loads before the change find the picture kept.
struct PictureChange {
    const char* name;
    void (*change)(const fs::path& file);
    std::uint32_t colourAfter; // 0: the load fails
};

const PictureChange kPictureChanges[] = {
    {"RewrittenInPlaceAtTheSameSize",
     [](const fs::path& file) { WriteBytesToFile(file, MakeSolidBmp(2, 2, kColourAfter)); },
     kColourAfter},
    {"RewrittenWithItsOldTimePutBack",
     [](const fs::path& file) {
         const fs::file_time_type written = fs::last_write_time(file);
         WriteBytesToFile(file, MakeSolidBmp(2, 2, kColourAfter));
         fs::last_write_time(file, written);
     },
     kColourAfter},
    {"ReplacedByAnotherFile",
     [](const fs::path& file) {
         WriteBytesToFile("new.bmp", MakeSolidBmp(2, 2, kColourAfter));
         fs::rename("new.bmp", file);
     },
     kColourAfter},
    {"Removed", [](const fs::path& file) { fs::remove(file); }, 0},
};

using DecodedPicturesTest = ScratchFolder;

// File times tick coarsely; a change made in the same tick as the file's last one could keep its
// times, which is the one change no file state shows.
void WaitForTheFileClockToPass(const fs::path& file) {
    const fs::file_time_type last = fs::last_write_time(file);
    ASSERT_TRUE(WaitUntil(
        [&] {
            WriteBytesToFile("clock.probe", {});
            return fs::last_write_time("clock.probe") > last;
        },
        std::chrono::seconds(5)));
}

TEST_F(DecodedPicturesTest, APictureFileChangedSinceItsLastLoadIsReadAgain) {
    for (const PictureChange& change : kPictureChanges) {
        SCOPED_TRACE(change.name);
        DecodedPictures pictures([] { return std::time(nullptr) + 3600; });
        WriteBytesToFile("A_buk.bmp", MakeSolidBmp(2, 2, kColourBefore));
        for (int load = 0; load < 2; ++load) {
            const BitmapLoadResult before = pictures.Load("A_buk.bmp");
            ASSERT_TRUE(before.image) << before.error;
            EXPECT_EQ(before.image->at(1, 1), 0xFF000000u | kColourBefore);
            EXPECT_EQ(before.bitsPerPixel, 24);
        }
        WaitForTheFileClockToPass("A_buk.bmp");
        change.change("A_buk.bmp");
        const BitmapLoadResult after = pictures.Load("A_buk.bmp");
        if (change.colourAfter == 0) {
            EXPECT_FALSE(after.image);
            continue;
        }
        ASSERT_TRUE(after.image) << after.error;
        EXPECT_EQ(after.image->at(1, 1), 0xFF000000u | change.colourAfter);
    }
}

} // namespace
