#include "DibImage.h"
#include "LoadImage.h"
#include "ScaledPictures.h"

#include "support/BmpWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ScaledPictureName, PutsTheScaleBeforeTheExtension) {
    struct Case {
        const char* name;
        double scale;
        const char* scaled;
    };
    for (const Case& c :
         {Case{"A_buk.bmp", 2, "A_buk@2x.bmp"}, Case{"StartN.bmp", 1.5, "StartN@1.5x.bmp"},
          Case{"Q_buk.bmp", 1.25, "Q_buk@1.25x.bmp"}, Case{"picture", 3, "picture@3x"},
          Case{"folder.d/picture", 2, "folder.d/picture@2x"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaledPictureName(c.name, c.scale), c.scaled);
    }
}

// A folder of pictures, each a solid square of its own size: the width of what loaded tells
// which file it came from.
class PictureAtScale : public ScratchFolder {
protected:
    void TearDown() override {
        SetPictureScale(1);
        ScratchFolder::TearDown();
    }

    static void Put(const std::string& name, int size, fs::file_time_type::duration age = {}) {
        WriteBytesToFile(name, MakeSolidBmp(size, size, 0x336699));
        fs::last_write_time(name, fs::file_time_type::clock::now() - 1h - age);
    }

    // The width of the picture that loads for the name at the scale; 0 when none loads.
    static int LoadedWidth(const char* name, double scale) {
        SetPictureScale(scale);
        HANDLE hImage =
            LoadImageA(nullptr, name, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        if (hImage == nullptr)
            return 0;
        const int width = static_cast<HBITMAP>(hImage)->width();
        DeleteObject(static_cast<HBITMAP>(hImage));
        return width;
    }
};

TEST_F(PictureAtScale, APictureMadeForTheScaleOrALargerOneStandsInOnAScaledScreen) {
    Put("A_buk.bmp", 60);
    Put("A_buk@1.5x.bmp", 90);
    Put("A_buk@2x.bmp", 120);
    Put("A_buk@3x.bmp", 180);
    struct Case {
        double scale;
        int width;
    };
    for (const Case& c :
         {Case{1, 60}, Case{0.5, 60}, Case{1.5, 90}, Case{2, 120}, Case{1.25, 90}, Case{1.75, 120},
          Case{2.5, 180}, Case{3, 180}, Case{4, 60}, Case{144.0 / 96, 90}, Case{191.9 / 96, 120}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(LoadedWidth("A_buk.bmp", c.scale), c.width);
    }
}

TEST_F(PictureAtScale, APictureNewerThanThoseMadeForTheScaleIsTheOneShown) {
    // The user put their own picture in the folder after the pictures made for the scale.
    Put("A_buk.bmp", 60);
    Put("A_buk@2x.bmp", 120, 1min);
    EXPECT_EQ(LoadedWidth("A_buk.bmp", 2), 60);
    // Made at the same moment as the picture, as the picture maker and a copy that keeps the
    // times make them.
    Put("B_buk.bmp", 60);
    Put("B_buk@2x.bmp", 120);
    fs::last_write_time("B_buk@2x.bmp", fs::last_write_time("B_buk.bmp"));
    EXPECT_EQ(LoadedWidth("B_buk.bmp", 2), 120);
}

TEST_F(PictureAtScale,
       WithoutThePictureItselfNothingLoadsAndAPictureMadeForTheScaleThatFailsLeavesIt) {
    Put("A_buk@2x.bmp", 120);
    EXPECT_EQ(LoadedWidth("A_buk.bmp", 2), 0);

    Put("B_buk.bmp", 60, 1min);
    WriteTextToFile("B_buk@2x.bmp", "not a bitmap");
    Put("B_buk@3x.bmp", 180);
    EXPECT_EQ(LoadedWidth("B_buk.bmp", 2), 180) << "the next larger one is tried";
    fs::remove("B_buk@3x.bmp");
    EXPECT_EQ(LoadedWidth("B_buk.bmp", 2), 60);
}

} // namespace
