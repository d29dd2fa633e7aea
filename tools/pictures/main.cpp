// vestrel-pictures [FILE...]: loads each picture file as the letter board does and prints its
// size, or why the board would not show it.
#include "BitmapLoader.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kAllLoaded = 0;
constexpr int kSomeFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "Usage: vestrel-pictures [FILE...]\n"
    "Loads each picture file as the letter board loads it and prints \"NAME: W x H\",\n"
    "or \"NAME: \" and why the board would not show it.\n"
    "Without FILE, checks the board's 27 pictures A_buk.bmp to Z_buk.bmp and StartN.bmp\n"
    "in the current folder.\n"
    "Exit status: 0 when every file loads, 1 when any does not, 2 on bad usage.\n";

std::vector<std::string> BoardPictureNames() {
    std::vector<std::string> names;
    // The loop gives 26 names and the blank tile's picture makes 27.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.push_back(std::string(1, letter) + "_buk.bmp");
    names.emplace_back("StartN.bmp");
    return names;
}

bool CheckPicture(const std::string& name) {
    const BitmapLoadResult result = LoadBitmapFile(name);
    // A missing image is what marks failure, and only then is the error text printed. Both
    // outcomes go to standard output, so the report has one line per name, in the order given.
    if (!result.image) {
        std::printf("%s: %s\n", name.c_str(), result.error.c_str());
        return false;
    }
    std::printf("%s: %d x %d\n", name.c_str(), result.image->width, result.image->height);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The empty test comes before argument[0], which an empty view does not have. After "--"
        // even "-x.bmp" is taken as a file name, while a lone "-" before it is an unknown option.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            names.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns before any file is loaded, even when names came first.
            std::fputs(kUsage, stdout);
            return kAllLoaded;
        } else {
            std::fprintf(stderr, "vestrel-pictures: unknown option %s\n%s", argv[i], kUsage);
            return kBadUsage;
        }
    }
    // Also true when "--" was the sole argument.
    if (names.empty())
        names = BoardPictureNames();

    bool allLoaded = true;
    // CheckPicture stands left of && so that it still runs after a failure; the other way round,
    // the first bad file would end the checking.
    for (const std::string& name : names)
        allLoaded = CheckPicture(name) && allLoaded;
    return allLoaded ? kAllLoaded : kSomeFailed;
}
