#include "CDC.h"
#include "DecodedPictures.h"
#include "DibImage.h"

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
            const DecodedPicture before = pictures.Load("A_buk.bmp");
            ASSERT_TRUE(before.pixels) << before.error;
            EXPECT_EQ((*before.pixels)->at(1, 1), 0xFF000000u | kColourBefore);
            EXPECT_EQ(before.bitsPerPixel, 24);
        }
        WaitForTheFileClockToPass("A_buk.bmp");
        change.change("A_buk.bmp");
        const DecodedPicture after = pictures.Load("A_buk.bmp");
        if (change.colourAfter == 0) {
            EXPECT_FALSE(after.pixels);
            continue;
        }
        ASSERT_TRUE(after.pixels) << after.error;
        EXPECT_EQ((*after.pixels)->at(1, 1), 0xFF000000u | change.colourAfter);
    }
}

// A press loads the same pictures again and again: the loads of an unchanged file share one
// decoded picture, and a program drawing on the bitmap of one load changes no other load.
TEST_F(DecodedPicturesTest, LoadsOfAnUnchangedFileShareAPictureNoDrawingChanges) {
    DecodedPictures pictures([] { return std::time(nullptr) + 3600; });
    WriteBytesToFile("A_buk.bmp", MakeSolidBmp(2, 2, kColourBefore));
    DecodedPicture first = pictures.Load("A_buk.bmp");
    const DecodedPicture second = pictures.Load("A_buk.bmp");
    ASSERT_TRUE(first.pixels && second.pixels);
    EXPECT_TRUE(first.pixels->SameAs(*second.pixels)) << "the picture was decoded twice";

    DibImage drawnOn(std::move(*first.pixels), 24);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&drawnOn);
    dc.FillSolidRect(CRect(0, 0, 2, 2), kColourAfter);
    EXPECT_EQ(drawnOn.image().at(1, 1), 0xFF000000u | kColourAfter);
    EXPECT_EQ((*second.pixels)->at(1, 1), 0xFF000000u | kColourBefore);
    const DecodedPicture third = pictures.Load("A_buk.bmp");
    ASSERT_TRUE(third.pixels);
    EXPECT_EQ((*third.pixels)->at(1, 1), 0xFF000000u | kColourBefore);
}

} // namespace
