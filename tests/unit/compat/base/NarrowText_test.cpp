#include "Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251, DecodesTheTilesRussianTexts) {
    EXPECT_EQ(Cp1251ToUtf8("\xCD\xE5\xF2 \xEE\xEA\xED\xE0 !pWnd"), "Нет окна !pWnd");
    EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\x88"), "Ёё€");
    EXPECT_EQ(Cp1251ToUtf8("plain"), "plain");
}

struct NarrowCase {
    const char* name;
    std::string narrow;
    std::string shown;
};

// The program's own texts are Windows-1251; names from the file system are UTF-8 and must stay
// so; bytes that are not well-formed UTF-8 are Windows-1251 whatever they resemble.
TEST(NarrowText, IsShownAsWindows1251UnlessItIsUtf8) {
    const NarrowCase cases[] = {
        {"Ascii", "outfile05.txt was not found.", "outfile05.txt was not found."},
        {"RussianWindows1251", "\xCD\xE5\xF2 \xF0\xE8\xF1\xF3\xED\xEA\xE0 m_strBitmap",
         "Нет рисунка m_strBitmap"},
        {"CapitalsWindows1251", "\xC0\xC1\xC2", "АБВ"},
        {"Utf8FolderInAPath", "/home/j\xC3\xBCrgen/\xD0\xB4\xD0\xBE\xD0\xBC/outfile05.txt",
         "/home/jürgen/дом/outfile05.txt"},
        {"Utf8ExecutableName", "Vestr\xC3\xA9l", "Vestrél"},
        {"Utf8FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"OverlongIsNoUtf8", "\xC0\x80", "АЂ"},
        {"SurrogateIsNoUtf8", "\xED\xA0\x80", "н\u00A0Ђ"},
        {"CutShortIsNoUtf8", "a\xE2\x82", "aв‚"},
        {"AboveUnicodeIsNoUtf8", "\xF4\x90\x80\x80", "фђЂЂ"},
    };
    for (const NarrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NarrowTextToUtf8(c.narrow), c.shown);
    }
}

} // namespace
