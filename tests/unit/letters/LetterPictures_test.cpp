/*
 * Runs the letters program in a scratch folder and examines the bitmaps it writes, loading them
 * with LoadBitmapFile and measuring their pixels. The expected file names come from
 * BoardPictureNames, varied by a suffix for each scale in kPictureSets. Pictures are loaded in the
 * order of those names, and the tests rely on it: A to Z come first, so a letter's index is its
 * distance from 'A', and StartN comes last. The remaining tests cover the target folder, failed
 * writes, help and bad usage through exit codes, messages and the files left behind.
 */
#include "support/BoardPictureNames.h"
#include "support/CapturedRun.h"
#include "support/ScratchFolder.h"

#include "BitmapLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 60;

// The pictures made for scaled screens, by the scales desktops offer, beside the 96-DPI ones.
struct PictureSet {
    const char* suffix;
    double scale;
    // Rounded to the nearest pixel: 60 * 1.25 is 75, 60 * 1.75 is 105 and 60 * 3 is 180.
    int Side() const { return static_cast<int>(std::lround(kSize * scale)); }
};
constexpr PictureSet kPictureSets[] = {{"", 1},          {"@1.25x", 1.25}, {"@1.5x", 1.5},
                                       {"@1.75x", 1.75}, {"@2x", 2},       {"@3x", 3}};

std::vector<std::string> PictureNames(const PictureSet& set) {
    std::vector<std::string> names = BoardPictureNames();
    for (std::string& name : names)
        name.insert(name.size() - 4, set.suffix);
    return names;
}

// 27 pictures at six scales make 162 names. Tests compare this set for equality with the folder's
// content, so a stray file fails them as much as a missing one.
std::set<std::string> AllPictureNames() {
    std::set<std::string> all;
    for (const PictureSet& set : kPictureSets)
        for (const std::string& name : PictureNames(set))
            all.insert(name);
    return all;
}

CapturedRun RunLetters(std::vector<std::string> arguments) {
    return RunCapturingOutput(VESTREL_LETTERS_EXE, std::move(arguments));
}

// Lists one level only, and subfolders count as names too.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Loads every board picture from the folder as the board does; fails the test for any that
// does not load.
std::vector<BitmapLoadResult> LoadBoardPictures(const fs::path& folder,
                                                const PictureSet& set = kPictureSets[0]) {
    // A picture that fails to load still takes its place, so the indexes stay in step with the
    // names. Callers must check HasFailure() before they take image.value().
    std::vector<BitmapLoadResult> pictures;
    for (const std::string& name : PictureNames(set)) {
        BitmapLoadResult loaded = LoadBitmapFile((folder / name).string());
        EXPECT_TRUE(loaded.image) << name << ": " << loaded.error;
        pictures.push_back(std::move(loaded));
    }
    return pictures;
}

// The box around the dark pixels inside the tile's edge: the letter's ink.
struct InkBox {
    // The start values lie beyond any pixel, so the first dark pixel sets all four sides. right
    // stays at -1 when there is none, which is what empty() tests.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    // Both sides are inclusive pixel indexes: ink in columns 20 to 39 has its centre at 29.5, the
    // middle of a tile with columns 0 to 59.
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
};

InkBox InkOf(const PixelImage& image, double scale) {
    // The strip left out grows with the scale in whole steps: 2 pixels at 1 and 1.25, 4 at 1.5 to
    // 2, and 6 at 3.
    const int edge = 2 * std::max(1, static_cast<int>(std::lround(scale)));
    InkBox box;
    for (int y = edge; y < image.height - edge; ++y) {
        for (int x = edge; x < image.width - edge; ++x) {
            const std::uint32_t rgb = image.at(x, y);
            // A pixel is dark only if all three channels are below 0x80. A strong colour such as
            // 0xFF0000 therefore does not count as ink.
            const std::uint32_t brightest =
                std::max({(rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu});
            if (brightest >= 0x80)
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

using LetterPictures = ScratchFolder;

TEST_F(LetterPictures,
       WritesTheBoardsPicturesAs60By60TwentyFourBitBitmapsThatAllDifferAndTheSameAtEachScale) {
    const CapturedRun run = RunLetters({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");

    EXPECT_EQ(FilesIn(Folder()), AllPictureNames());
    for (const PictureSet& set : kPictureSets) {
        SCOPED_TRACE(set.scale);
        const std::vector<std::string> names = PictureNames(set);
        const std::vector<BitmapLoadResult> pictures = LoadBoardPictures(Folder(), set);
        // Stops here if any picture failed to load, since value() below needs an image in each
        // result.
        ASSERT_FALSE(HasFailure());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(pictures[i].image.value().width, set.Side());
            EXPECT_EQ(pictures[i].image.value().height, set.Side());
            EXPECT_EQ(pictures[i].bitsPerPixel, 24);
            // Comparing only with earlier pictures takes each pair once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(pictures[i].image.value().pixels, pictures[j].image.value().pixels)
                    << "the same picture as " << names[j];
        }
        // Vestrel shows one made for a scale only where it is not older than the picture.
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_GE(fs::last_write_time(names[i]), fs::last_write_time(BoardPictureNames()[i]))
                << names[i];
    }
}

// A capital that reads at a glance: tall, clear of the tile's edge, centred across, and standing
// on the same line as every other capital, with that line's band centred down the tile; at every
// scale in proportion.
TEST_F(LetterPictures, CapitalsAreLargeCentredAndOnOneLineAndTheStartPictureIsBlank) {
    ASSERT_EQ(RunLetters({}).exitCode, 0);
    for (const PictureSet& set : kPictureSets) {
        SCOPED_TRACE(set.scale);
        const double s = set.scale;
        const int side = set.Side();
        const std::vector<BitmapLoadResult> pictures = LoadBoardPictures(Folder(), set);
        ASSERT_FALSE(HasFailure());

        // StartN is the last of the names.
        const InkBox blank = InkOf(pictures.back().image.value(), s);
        EXPECT_TRUE(blank.empty()) << "StartN has ink from (" << blank.left << ", " << blank.top
                                   << ") to (" << blank.right << ", " << blank.bottom << ")";
        // H has a flat top and foot, so its box gives the band of the capitals, and the other
        // letters are measured against it.
        const InkBox h = InkOf(pictures['H' - 'A'].image.value(), s);
        EXPECT_NEAR(h.centreY(), (side - 1) / 2.0, s) << "the capitals' band is off centre";
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            SCOPED_TRACE(std::string(1, letter));
            const InkBox ink =
                InkOf(pictures[static_cast<std::size_t>(letter - 'A')].image.value(), s);
            ASSERT_FALSE(ink.empty());
            // Both ends belong to the ink, hence the + 1. The least height is 28 pixels at scale 1
            // and 84 at scale 3.
            EXPECT_GE(ink.bottom - ink.top + 1, 28 * s);
            // At scale 1 these two limits leave four clear pixels on every side: ink starts at
            // index 4 or later and ends at 55 or earlier, out of 0 to 59.
            EXPECT_GE(std::min(ink.left, ink.top), 4 * s);
            EXPECT_LE(std::max(ink.right, ink.bottom), side - 5 * s);
            EXPECT_NEAR(ink.centreX(), (side - 1) / 2.0, 1.5 * s);
            // Only the tops are compared, so a tail below the line, as on a Q, does not fail this
            // check.
            EXPECT_NEAR(ink.top, h.top, 2 * s);
        }
    }
}

struct FolderCase {
    const char* what;
    std::vector<std::string> arguments;
    const char* folder;
};

TEST_F(LetterPictures, WritesIntoTheNamedFolderReplacingOldPictures) {
    const std::vector<FolderCase> cases = {
        {"a folder", {"out"}, "out"},
        {"a nested folder", {"out/deeper"}, "out/deeper"},
        {"a name after --", {"--", "-dash"}, "-dash"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder must be made here: the program reports a missing one as an error, as the test
        // of failed writes shows.
        fs::create_directories(c.folder);
        // This text cannot load as a bitmap, so LoadBoardPictures below fails if the old file was
        // left in place.
        WriteFile(fs::path(c.folder) / "A_buk.bmp", "an old picture that is no bitmap");

        const CapturedRun run = RunLetters(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(FilesIn(c.folder), AllPictureNames());
        LoadBoardPictures(c.folder);
    }
    EXPECT_FALSE(fs::exists("A_buk.bmp")) << "the current folder got pictures too";
}

struct WriteErrorCase {
    const char* what;
    const char* folder;
    // Making the blocker also makes the folder around it, so the write fails at that one picture
    // and not at the first.
    const char* blocker; // a folder made in the way of a picture, or nothing
    const char* path;    // the path the message names
};

TEST_F(LetterPictures, AWriteThatFailsSaysWhichFileAndExitsWithOne) {
    WriteFile("plain", "a file, not a folder");
    const std::vector<WriteErrorCase> cases = {
        {"no such folder", "missing", nullptr, "missing/A_buk.bmp"},
        {"a file in place of the folder", "plain", nullptr, "plain/A_buk.bmp"},
        {"a folder in place of a picture", "blocked", "blocked/M_buk.bmp", "blocked/M_buk.bmp"},
        {"a folder in place of the start picture", "late", "late/StartN.bmp", "late/StartN.bmp"},
    };
    for (const WriteErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.blocker != nullptr)
            fs::create_directories(c.blocker);

        const CapturedRun run = RunLetters({c.folder});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(std::string("cannot write ") + c.path), std::string::npos)
            << run.err;
        // Without a blocker the target is missing or a plain file, and FilesIn would throw on it.
        if (c.blocker == nullptr)
            continue;
        // Nothing half-written is left beside the pictures written before the failure.
        for (const std::string& name : FilesIn(c.folder))
            EXPECT_TRUE(name.ends_with(".bmp")) << name;
    }
}

TEST_F(LetterPictures, HelpPrintsUsageAndWritesNothing) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        // The option comes after a folder name and still wins: no picture is written and the
        // absent folder is not reported.
        const CapturedRun run = RunLetters({"out", option});
        EXPECT_EQ(run.exitCode, 0);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // output begins with the usage line.
        EXPECT_EQ(run.out.rfind("Usage: vestrel-letters [FOLDER]\n", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(FilesIn(Folder()).empty());
    }
}

struct BadUsageCase {
    const char* what;
    std::vector<std::string> arguments;
    const char* message;
};

TEST_F(LetterPictures, BadUsageExitsWithTwoAndWritesNothing) {
    // Both folders exist, so the case with two of them can fail only for their number.
    fs::create_directories("a");
    fs::create_directories("b");
    const std::vector<BadUsageCase> cases = {
        {"unknown option", {"--frobnicate"}, "unknown option --frobnicate"},
        {"two folders", {"a", "b"}, "more than one folder"},
        {"an empty folder name", {""}, "the folder name is empty"},
    };
    for (const BadUsageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CapturedRun run = RunLetters(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: vestrel-letters"), std::string::npos) << run.err;
        EXPECT_EQ(FilesIn(Folder()), (std::set<std::string>{"a", "b"}));
    }
}

} // namespace
