// vestrel-letters [FOLDER]: paints the board's 27 pictures, A_buk.bmp to Z_buk.bmp and
// StartN.bmp, into FOLDER (the current folder without one).
#include "LetterTilePainter.h"

#include "ScaledPictures.h"
#include "board/LetterPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kWritten = 0;
constexpr int kWriteFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "Usage: vestrel-letters [FOLDER]\n"
    "Writes the letter board's pictures A_buk.bmp to Z_buk.bmp (a bold capital on a tile)\n"
    "and StartN.bmp (a blank tile) into FOLDER, or into the current folder without one,\n"
    "replacing files of those names. Each is a 60 x 60 24-bit Windows bitmap. Beside each\n"
    "it writes the same picture made for the scales of scaled screens, 1.25, 1.5, 1.75, 2\n"
    "and 3, named by the scale (A_buk@2x.bmp is 120 x 120), which Vestrel shows there.\n"
    "Exit status: 0 when all are written, 1 when one cannot be, 2 on bad usage.\n";

struct Arguments {
    QString folder = ".";
    bool help = false;
    std::optional<std::string> error;
};

Arguments ParseArguments(int argc, char** argv) {
    Arguments arguments;
    bool optionsEnded = false;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            arguments.help = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            arguments.error = "unknown option " + std::string(argument);
        } else if (folderGiven) {
            arguments.error = "more than one folder";
        } else if (argument.empty()) {
            arguments.error = "the folder name is empty";
        } else {
            arguments.folder = QString::fromLocal8Bit(argv[i]);
            folderGiven = true;
        }
    }
    return arguments;
}

// Written through a temporary file that replaces the old one only once it is complete, so a
// board reading its pictures meanwhile sees the old picture or the new one, never half of one.
bool WritePicture(const QImage& picture, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes an RGB32 image as a 24-bit bitmap with no colour table and no compression.
    if (!picture.save(&buffer, "BMP")) {
        std::fprintf(stderr, "vestrel-letters: cannot encode %s\n", qPrintable(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "vestrel-letters: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

std::string LetterPictureName(char lower) {
    CString name;
    LetterToBitmapName(name, lower);
    return name.c_str();
}

// The 27 pictures at one scale, each name with the scale's suffix unless the scale is 1.
bool WritePicturesAtScale(const QFont& font, double scale, const QDir& folder) {
    const LetterTilePainter painter(font, scale);
    const auto path = [&](const std::string& name) {
        return folder.filePath(
            QString::fromStdString(scale == 1 ? name : ScaledPictureName(name, scale)));
    };
    for (char lower = 'a'; lower <= 'z'; ++lower) {
        const char upper = static_cast<char>(lower - 'a' + 'A');
        if (!WritePicture(painter.Letter(upper), path(LetterPictureName(lower))))
            return false;
    }
    return WritePicture(painter.Blank(), path(kStartPictureName));
}

int WriteAllPictures(const QDir& folder) {
    const int fontId = QFontDatabase::addApplicationFont(VESTREL_LETTER_FONT);
    if (fontId < 0) {
        std::fprintf(stderr, "vestrel-letters: cannot load the font %s\n", VESTREL_LETTER_FONT);
        return kWriteFailed;
    }
    const QFont font(QFontDatabase::applicationFontFamilies(fontId).first());
    // The pictures for the scales come after the pictures themselves: Vestrel takes one made
    // for a scale only where it is not older than the picture it stands in for.
    if (!WritePicturesAtScale(font, 1, folder))
        return kWriteFailed;
    for (const double scale : kPictureScales)
        if (!WritePicturesAtScale(font, scale, folder))
            return kWriteFailed;
    return kWritten;
}

} // namespace

int main(int argc, char** argv) {
    const Arguments arguments = ParseArguments(argc, argv);
    if (arguments.help) {
        std::fputs(kUsage, stdout);
        return kWritten;
    }
    if (arguments.error) {
        std::fprintf(stderr, "vestrel-letters: %s\n%s", arguments.error->c_str(), kUsage);
        return kBadUsage;
    }
    // Painting needs no screen: the tool runs at build time, often where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return WriteAllPictures(QDir(arguments.folder));
}
