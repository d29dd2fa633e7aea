#include "board/BoardLayout.h"
#include "board/BoardSpeech.h"

#include "CWnd.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardSpeech, TileDescriptionsNameEveryWordATileBelongsTo) {
    const struct {
        int k;
        const char* description;
    } cases[] = {
        {0, "across word 1, letter 1"},
        {8, "across word 2, letter 2; down word 1, letter 4"},  // a row tile under a column
        {22, "across word 1, letter 2; down word 1, letter 2"}, // the column tile above it
        {40, "across word 3, letter 6; down word 3, letter 6"},
        {41, "down word 3, letter 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileDescription(c.k), c.description) << "tile " << c.k;
}

TEST(BoardSpeech, PictureNamesAreTheirCapitalOrBlank) {
    EXPECT_EQ(SpokenPictureName("E_buk.bmp"), "E");
    EXPECT_EQ(SpokenPictureName("StartN.bmp"), kBlankTileName);
    EXPECT_EQ(SpokenPictureName("e_buk.bmp"), kBlankTileName);
    EXPECT_EQ(SpokenPictureName(""), kBlankTileName);
}

// Every row letter differs from the column letter at its crossing: the across words must take
// the column's letters there, as the board shows them.
TEST(BoardSpeech, WordsTakeTheColumnsLettersAtCrossings) {
    const std::string rows[3] = {"ABCDEFG", "HIJKLMN", "OPQRSTU"};
    const std::string columns[3] = {"VWXYZVW", "XYZVWXY", "ZVWXYZV"};
    std::array<std::string, kTileCount> names;
    for (int k = 0; k < kTileCount; ++k) {
        const std::string& word = IsHorizontalWord(TileWord(k))
                                      ? rows[TileWord(k)]
                                      : columns[TileWord(k) - kHorizontalWordCount];
        names[static_cast<std::size_t>(k)] = word.substr(static_cast<std::size_t>(TileCell(k)), 1);
    }
    names[6] = kBlankTileName;
    EXPECT_EQ(SpokenWords(names),
              "Across: AWCYEV_, HYJVLXN, OVQXSZU; down: VWXYZVW, XYZVWXY, ZVWXYZV");
}

// A window wholly under a visible window above it is covered; one that is only partly under
// it, or under a hidden one, is not.
HWND ShowWindowAt(int left, int top) {
    WindowRecord r;
    r.visible = true;
    r.rect = CRect(left, top, left + kTileSize, top + kTileSize);
    return WindowSystem::Instance().Create(nullptr, r);
}

TEST(WindowCovering, OnlyAWindowWhollyUnderAVisibleOneIsCovered) {
    WindowSystem& system = WindowSystem::Instance();
    system.Reset();
    HWND below = ShowWindowAt(100, 100);
    HWND partly = ShowWindowAt(130, 100);
    EXPECT_FALSE(system.IsCovered(below));
    HWND above = ShowWindowAt(100, 100);
    EXPECT_TRUE(system.IsCovered(below));
    EXPECT_FALSE(system.IsCovered(partly));
    EXPECT_FALSE(system.IsCovered(above));
    system.SetVisible(above, false);
    EXPECT_FALSE(system.IsCovered(below));
    system.Reset();
}

} // namespace
