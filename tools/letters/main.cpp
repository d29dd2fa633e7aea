// vestrel-letters [FOLDER]: paints the board's 27 pictures, A_buk.bmp to Z_buk.bmp and
// StartN.bmp, into FOLDER (the current folder without one).
#include "LetterTilePainter.h"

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
    "replacing files of those names. Each is a 60 x 60 24-bit Windows bitmap.\n"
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

QString LetterPictureName(char lower) {
    CString name;
    LetterToBitmapName(name, lower);
    return QString::fromLatin1(name.c_str());
}

int WriteAllPictures(const QDir& folder) {
    const int fontId = QFontDatabase::addApplicationFont(VESTREL_LETTER_FONT);
    if (fontId < 0) {
        std::fprintf(stderr, "vestrel-letters: cannot load the font %s\n", VESTREL_LETTER_FONT);
        return kWriteFailed;
    }
    const LetterTilePainter painter(QFont(QFontDatabase::applicationFontFamilies(fontId).first()));
    for (char lower = 'a'; lower <= 'z'; ++lower) {
        const char upper = static_cast<char>(lower - 'a' + 'A');
        if (!WritePicture(painter.Letter(upper), folder.filePath(LetterPictureName(lower))))
            return kWriteFailed;
    }
    if (!WritePicture(painter.Blank(), folder.filePath(kStartPictureName)))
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
