/*
 * Runs the picture checker on bitmaps made in a scratch folder and compares its report, mostly
 * word for word, with the expected lines. The report goes to standard output even for pictures
 * that fail, one line for each file in order, and the exit code tells the outcome: 0 when all
 * load, 1 when one does not, 2 for bad usage. With no file named, the program checks the names
 * that BoardPictureNames gives.
 */
#include "support/BmpWriter.h"
#include "support/BoardPictureNames.h"
#include "support/CapturedRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

CapturedRun RunChecker(std::vector<std::string> arguments) {
    return RunCapturingOutput(VESTREL_PICTURES_EXE, std::move(arguments));
}

const std::vector<std::uint8_t> kPngStart = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};

// A row of 60 pixels takes 180 bytes, already a multiple of four, so the pixels need 60 * 180 =
// 10800 bytes. Cutting one byte leaves the 10799 that the expected message names.
std::vector<std::uint8_t> TruncatedBmp() {
    std::vector<std::uint8_t> file = MakeSolidBmp(60, 60, 0x123456);
    file.resize(file.size() - 1);
    return file;
}

using PictureChecker = ScratchFolder;

TEST_F(PictureChecker, ChecksTheBoardsPicturesWhenNoFileIsNamed) {
    std::string expected;
    for (const std::string& name : BoardPictureNames()) {
        // The start picture gets another size, and unequal sides, so the report must come from
        // each file itself and give the width first.
        const bool start = name == "StartN.bmp";
        WriteBytesToFile(name, MakeSolidBmp(start ? 2 : 60, start ? 3 : 60, 0xFFFFFF));
        expected += name + (start ? ": 2 x 3\n" : ": 60 x 60\n");
    }
    const CapturedRun run = RunChecker({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

// One bad picture does not end the check: all 27 names are reported, good ones among them, and the
// exit code is 1.
TEST_F(PictureChecker, SaysWhyEachMissingOrBadBoardPictureWouldNotLoad) {
    WriteBytesToFile("A_buk.bmp", MakeSolidBmp(60, 60, 0));
    WriteBytesToFile("B_buk.bmp", kPngStart);
    WriteTextToFile("C_buk.bmp", "not a picture\n");
    WriteBytesToFile("D_buk.bmp", TruncatedBmp());
    WriteBytesToFile("StartN.bmp", MakeSolidBmp(60, 60, 0));
    std::string expected = "A_buk.bmp: 60 x 60\n"
                           "B_buk.bmp: not a Windows bitmap (no \"BM\" signature)\n"
                           "C_buk.bmp: not a Windows bitmap (no \"BM\" signature)\n"
                           "D_buk.bmp: pixel data is truncated: 10800 bytes needed from offset "
                           "54, 10799 present\n";
    // E to Z were never written, which makes 22 lines of "not found".
    for (char letter = 'E'; letter <= 'Z'; ++letter)
        expected += std::string(1, letter) + "_buk.bmp: not found\n";
    expected += "StartN.bmp: 60 x 60\n";

    const CapturedRun run = RunChecker({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expected);
}

struct NamedFilesCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string out;
    int exitCode;
};

// Names are printed as they were given, folder included. A file named twice is reported twice, and
// a failure in the middle does not keep the next file from being checked.
TEST_F(PictureChecker, ChecksNamedFilesInTheirOrder) {
    fs::create_directory("sub");
    WriteBytesToFile("sub/wide.bmp", MakeSolidBmp(600, 300, 0x00FF00));
    WriteBytesToFile("tiny.bmp", MakeSolidBmp(1, 1, 0xFF0000));
    WriteBytesToFile("A_buk.bmp", kPngStart);
    // Without "--" before it, the leading dash would make this name look like an option.
    WriteBytesToFile("-dash.bmp", MakeSolidBmp(4, 5, 0));
    const std::vector<NamedFilesCase> cases = {
        {"all load", {"sub/wide.bmp", "tiny.bmp"}, "sub/wide.bmp: 600 x 300\ntiny.bmp: 1 x 1\n", 0},
        {"one fails",
         {"tiny.bmp", "A_buk.bmp", "sub/wide.bmp"},
         "tiny.bmp: 1 x 1\nA_buk.bmp: not a Windows bitmap (no \"BM\" signature)\n"
         "sub/wide.bmp: 600 x 300\n",
         1},
        {"missing", {"gone.bmp"}, "gone.bmp: not found\n", 1},
        {"a folder", {"sub"}, "sub: not a regular file\n", 1},
        {"the same file twice", {"tiny.bmp", "tiny.bmp"}, "tiny.bmp: 1 x 1\ntiny.bmp: 1 x 1\n", 0},
        {"a name after --", {"--", "-dash.bmp"}, "-dash.bmp: 4 x 5\n", 0},
    };
    for (const NamedFilesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CapturedRun run = RunChecker(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(PictureChecker, HelpPrintsUsageAndChecksNothing) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        // The file does not exist, so any attempt to check it would show its name in the output.
        const CapturedRun run = RunChecker({"missing.bmp", option});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.rfind("Usage: vestrel-pictures [FILE...]\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("missing.bmp"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(PictureChecker, UnknownOptionIsBadUsage) {
    WriteBytesToFile("tiny.bmp", MakeSolidBmp(1, 1, 0));
    // The bad option follows a good file, and nothing is printed for that file: the arguments are
    // all judged before the first check.
    const CapturedRun run = RunChecker({"tiny.bmp", "--frobnicate"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown option --frobnicate"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: vestrel-pictures"), std::string::npos) << run.err;
}

} // namespace
