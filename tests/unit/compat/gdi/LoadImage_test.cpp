/*
 * Loads picture files through LoadImageA with the flags the board uses, then inspects the returned
 * handle as a DibImage. The fixture compares the number of live bitmaps before and after each
 * test, so each successful load must be paired with a DeleteObject, and a refused load must leave
 * nothing behind.
 */
#include "DibImage.h"
#include "LoadImage.h"

#include "support/BmpWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr UINT kBoardLoadFlags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;

// Files on disk, loaded as the board loads them, in a fresh current folder.
class BitmapFile : public ScratchFolder {
protected:
    // The count is compared before the base class cleans up, after the test body has released its
    // handles.
    void TearDown() override {
        EXPECT_EQ(DibImage::liveCount(), m_liveAtStart) << "a bitmap was leaked or freed twice";
        ScratchFolder::TearDown();
    }

    // Zero width and height ask for the picture's own size.
    static HANDLE Load(const char* name) {
        return LoadImageA(nullptr, name, IMAGE_BITMAP, 0, 0, kBoardLoadFlags);
    }

private:
    // Read when the fixture is constructed, which GoogleTest does anew for each test, so bitmaps
    // alive earlier do not count.
    long m_liveAtStart = DibImage::liveCount();
};

TEST_F(BitmapFile, LoadImageGivesEachPictureAtItsOwnSize) {
    WriteBytesToFile("A_buk.bmp", MakeSolidBmp(1, 1, 0x00FF00));
    // The colour depends on the position, so swapped axes or a flipped picture would show. At
    // (599, 299) it is 0x25700 | 0x12B = 0x2572B.
    WriteBytesToFile("B_buk.bmp", MakeBmpFrom(600, 300, [](int x, int y) {
                         return static_cast<std::uint32_t>(x << 8 | y);
                     }));
    const long before = DibImage::liveCount();

    HANDLE small = Load("A_buk.bmp");
    HANDLE large = Load("B_buk.bmp");
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(DibImage::liveCount(), before + 2);
    // These pointers refer to the loaded bitmaps themselves and must not be used after the
    // DeleteObject calls below.
    const DibImage* one = static_cast<HBITMAP>(small);
    const DibImage* wide = static_cast<HBITMAP>(large);
    EXPECT_EQ(one->width(), 1);
    EXPECT_EQ(one->height(), 1);
    EXPECT_EQ(one->image().at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(wide->width(), 600);
    EXPECT_EQ(wide->height(), 300);
    EXPECT_EQ(wide->bitsPerPixel(), 24);
    EXPECT_EQ(wide->image().at(599, 299), 0xFF000000u | (599u << 8 | 299u));
    EXPECT_EQ(DeleteObject(static_cast<HBITMAP>(small)), 1);
    EXPECT_EQ(DeleteObject(static_cast<HBITMAP>(large)), 1);
}

TEST_F(BitmapFile, LoadImageFailsForAnythingButALoadablePictureFile) {
    const Bytes pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0};
    WriteBytesToFile("A_buk.bmp", pngSignature);
    // Begins with the letters BM, so the signature alone cannot be what refuses it.
    WriteTextToFile("T_buk.bmp", "BM? no, just text\n");
    fs::create_directory("D_buk.bmp");
    Bytes truncated = MakeSolidBmp(60, 60, 0xFFFFFF);
    truncated.resize(100);
    WriteBytesToFile("W_buk.bmp", truncated);
    // The first name is never created and stands for a missing file.
    for (const char* name : {"Q_buk.bmp", "A_buk.bmp", "T_buk.bmp", "D_buk.bmp", "W_buk.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name), nullptr);
    }
}

// Each refused call departs from a working one in a single argument, so the picture itself cannot
// be the cause.
TEST_F(BitmapFile, LoadImageOffersOnlyFileBitmapsAtTheirOwnSize) {
    WriteBytesToFile("A_buk.bmp", MakeSolidBmp(2, 2, 0));
    constexpr UINT kImageIcon = 1;
    constexpr UINT kMonochrome = 0x0001;
    EXPECT_EQ(LoadImageA(nullptr, "A_buk.bmp", kImageIcon, 0, 0, kBoardLoadFlags), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "A_buk.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "A_buk.bmp", IMAGE_BITMAP, 60, 60, kBoardLoadFlags), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "A_buk.bmp", IMAGE_BITMAP, 0, 0, kBoardLoadFlags | kMonochrome),
              nullptr);
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, kBoardLoadFlags), nullptr);

    // LR_CREATEDIBSECTION is optional, whereas LR_LOADFROMFILE is required.
    HANDLE plain = LoadImageA(nullptr, "A_buk.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(plain, nullptr);
    DeleteObject(static_cast<HBITMAP>(plain));
}

} // namespace
