/*
 * Checks the layout functions against literal tables, one for the 42 tiles and one for the nine
 * crossings, and then checks the geometry of the board as a whole. The tiles form six words of
 * seven cells: words 0 to 2 run across, words 3 to 5 run down. PartnerByCrossings turns the
 * crossing list into a lookup by tile, which both the table test and the overlap test use, so that
 * the crossings and the tile positions are held against each other.
 */
#include "board/BoardLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// The expected values of one tile. In the table k is 7 * word + cell, and gridByte is 9 * word +
// cell because a line of the grid file has seven letters and a two-byte line end. Tile 24, for
// example, is word 3, cell 3, byte 30. Its column starts at 160,40 and each cell is 60 lower, so
// it lies at 160,220, on the square of tile 8.
struct TileRow {
    int k;
    const char* className;
    UINT templateId;
    int word;
    int cell;
    int gridByte;
    int x;
    int y;
    int sharesWith; // -1: the square is the tile's alone
};

// The published layout table, row for row: it is what the generator, the picture set and the
// display tests rely on, so the rules are checked against it rather than against themselves.
constexpr TileRow kPublishedLayout[] = {
    {0, "CPaiAaa", 129, 0, 0, 0, 100, 100, -1},   {1, "CPaiAab", 130, 0, 1, 1, 160, 100, 22},
    {2, "CPaiAac", 131, 0, 2, 2, 220, 100, -1},   {3, "CPaiAad", 132, 0, 3, 3, 280, 100, 29},
    {4, "CPaiAae", 133, 0, 4, 4, 340, 100, -1},   {5, "CPaiAaf", 134, 0, 5, 5, 400, 100, 36},
    {6, "CPaiAag", 135, 0, 6, 6, 460, 100, -1},   {7, "CPaiAah", 136, 1, 0, 9, 100, 220, -1},
    {8, "CPaiAai", 137, 1, 1, 10, 160, 220, 24},  {9, "CPaiAaj", 138, 1, 2, 11, 220, 220, -1},
    {10, "CPaiAba", 139, 1, 3, 12, 280, 220, 31}, {11, "CPaiAbb", 140, 1, 4, 13, 340, 220, -1},
    {12, "CPaiAbc", 141, 1, 5, 14, 400, 220, 38}, {13, "CPaiAbd", 142, 1, 6, 15, 460, 220, -1},
    {14, "CPaiAbe", 143, 2, 0, 18, 100, 340, -1}, {15, "CPaiAbf", 144, 2, 1, 19, 160, 340, 26},
    {16, "CPaiAbg", 145, 2, 2, 20, 220, 340, -1}, {17, "CPaiAbh", 146, 2, 3, 21, 280, 340, 33},
    {18, "CPaiAbi", 147, 2, 4, 22, 340, 340, -1}, {19, "CPaiAbj", 148, 2, 5, 23, 400, 340, 40},
    {20, "CPaiAca", 149, 2, 6, 24, 460, 340, -1}, {21, "CPaiAcb", 150, 3, 0, 27, 160, 40, -1},
    {22, "CPaiAcc", 151, 3, 1, 28, 160, 100, 1},  {23, "CPaiAcd", 152, 3, 2, 29, 160, 160, -1},
    {24, "CPaiAce", 153, 3, 3, 30, 160, 220, 8},  {25, "CPaiAcf", 154, 3, 4, 31, 160, 280, -1},
    {26, "CPaiAcg", 155, 3, 5, 32, 160, 340, 15}, {27, "CPaiAch", 156, 3, 6, 33, 160, 400, -1},
    {28, "CPaiAci", 157, 4, 0, 36, 280, 40, -1},  {29, "CPaiAcj", 158, 4, 1, 37, 280, 100, 3},
    {30, "CPaiAda", 159, 4, 2, 38, 280, 160, -1}, {31, "CPaiAdb", 160, 4, 3, 39, 280, 220, 10},
    {32, "CPaiAdc", 161, 4, 4, 40, 280, 280, -1}, {33, "CPaiAdd", 162, 4, 5, 41, 280, 340, 17},
    {34, "CPaiAde", 163, 4, 6, 42, 280, 400, -1}, {35, "CPaiAdf", 164, 5, 0, 45, 400, 40, -1},
    {36, "CPaiAdg", 165, 5, 1, 46, 400, 100, 5},  {37, "CPaiAdh", 166, 5, 2, 47, 400, 160, -1},
    {38, "CPaiAdi", 167, 5, 3, 48, 400, 220, 12}, {39, "CPaiAdj", 168, 5, 4, 49, 400, 280, -1},
    {40, "CPaiAea", 169, 5, 5, 50, 400, 340, 19}, {41, "CPaiAeb", 170, 5, 6, 51, 400, 400, -1},
};
// The first test walks this table and not the range of tiles, so a missing row would leave a tile
// unchecked without any failure.
static_assert(std::size(kPublishedLayout) == kTileCount);

// A square shared by a row tile and a column tile. Each tile has its own byte in the grid file: at
// 160,220 tile 8 reads byte 10 and tile 24 reads byte 30.
struct CrossingRow {
    CPoint square;
    int horizontalTile;
    int verticalTile;
    int horizontalByte;
    int verticalByte;
};

// Compared with kCrossings index by index, so the order counts: from the top row down, and from
// left to right within a row.
constexpr CrossingRow kPublishedCrossings[] = {
    {{160, 100}, 1, 22, 1, 28},   {{280, 100}, 3, 29, 3, 37},   {{400, 100}, 5, 36, 5, 46},
    {{160, 220}, 8, 24, 10, 30},  {{280, 220}, 10, 31, 12, 39}, {{400, 220}, 12, 38, 14, 48},
    {{160, 340}, 15, 26, 19, 32}, {{280, 340}, 17, 33, 21, 41}, {{400, 340}, 19, 40, 23, 50},
};

// The other tile on tile k's square by the crossing rule, or -1.
int PartnerByCrossings(int k) {
    // The first match is enough, as no tile of the published table lies on more than one crossing.
    for (const Crossing& c : kCrossings) {
        if (c.horizontalTile == k)
            return c.verticalTile;
        if (c.verticalTile == k)
            return c.horizontalTile;
    }
    return -1;
}

TEST(BoardLayout, EveryTileFollowsThePublishedTable) {
    for (const TileRow& row : kPublishedLayout) {
        SCOPED_TRACE("tile " + std::to_string(row.k));
        // EXPECT_STREQ reads up to a terminating zero, so the name's data must end in one.
        EXPECT_STREQ(TileClassName(row.k).data(), row.className);
        EXPECT_EQ(TileTemplateId(row.k), row.templateId);
        EXPECT_EQ(TileWord(row.k), row.word);
        EXPECT_EQ(TileCell(row.k), row.cell);
        EXPECT_EQ(TileGridOffset(row.k), row.gridByte);
        // With k = 7 * word + cell, the offset 9 * word + cell becomes k + 2 * word: two line-end
        // bytes for each earlier line. Tile 24 gives 24 + 2 * 3 = 30.
        EXPECT_EQ(TileGridOffset(row.k), row.k + 2 * (row.k / 7)) << "the short form of the offset";
        EXPECT_EQ(TileTopLeft(row.k), (CPoint{row.x, row.y}));
        EXPECT_EQ(PartnerByCrossings(row.k), row.sharesWith);
    }
}

TEST(BoardLayout, NineCrossingsPutTheColumnOverTheRow) {
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(std::size(kPublishedCrossings), kCrossings.size());
    for (std::size_t n = 0; n < kCrossings.size(); ++n) {
        SCOPED_TRACE("crossing " + std::to_string(n));
        const CrossingRow& row = kPublishedCrossings[n];
        const Crossing& c = kCrossings[n];
        EXPECT_EQ(c.square, row.square);
        EXPECT_EQ(c.horizontalTile, row.horizontalTile);
        EXPECT_EQ(c.verticalTile, row.verticalTile);
        EXPECT_EQ(TileTopLeft(c.verticalTile), row.square);
        EXPECT_EQ(TileGridOffset(c.horizontalTile), row.horizontalByte);
        EXPECT_EQ(TileGridOffset(c.verticalTile), row.verticalByte);
        // Placed later, so on top.
        EXPECT_GT(c.verticalTile, c.horizontalTile);
        EXPECT_TRUE(IsHorizontalWord(TileWord(c.horizontalTile)));
        EXPECT_FALSE(IsHorizontalWord(TileWord(c.verticalTile)));
    }
}

TEST(BoardLayout, TilesCoverThirtyThreeSquaresInsideTheBoardSquare) {
    std::set<std::pair<int, int>> squares;
    for (int k = 0; k < kTileCount; ++k) {
        const CPoint p = TileTopLeft(k);
        squares.insert({p.x, p.y});
        EXPECT_GE(p.x, 100);
        EXPECT_GE(p.y, 40);
        EXPECT_LE(p.x + kTileSize, 520);
        EXPECT_LE(p.y + kTileSize, 460);
    }
    // The set keeps a shared square once, so 42 tiles less nine crossings leave 33.
    EXPECT_EQ(squares.size(), 33u);
    // The board's extent is reached on all four sides.
    EXPECT_EQ(TileTopLeft(14).x, 100);
    // Column tile 21 starts at the top edge. Row tile 6 ends at 460 + 60 = 520, and column tile 41
    // ends at 400 + 60 = 460.
    EXPECT_EQ(TileTopLeft(21).y, 40);
    EXPECT_EQ(TileTopLeft(6).x + kTileSize, 520);
    EXPECT_EQ(TileTopLeft(41).y + kTileSize, 460);
}

TEST(BoardLayout, NeighbouringTilesOverlapOnlyAtCrossings) {
    // Squares are 60 by 60 on a 60-pixel lattice, so two tiles either share their square exactly
    // or do not overlap at all.
    for (int a = 0; a < kTileCount; ++a) {
        // Each pair comes up once, with the lower number first. At a crossing a is therefore the
        // row tile and b the column tile.
        for (int b = a + 1; b < kTileCount; ++b) {
            const CPoint pa = TileTopLeft(a);
            const CPoint pb = TileTopLeft(b);
            // Both distances must be below the tile size. Tiles 0 and 1, at x 100 and 160, are
            // exactly 60 apart, so they touch but do not overlap.
            const bool overlap =
                std::abs(pa.x - pb.x) < kTileSize && std::abs(pa.y - pb.y) < kTileSize;
            if (overlap) {
                EXPECT_EQ(pa, pb) << a << " and " << b << " overlap in part";
                // This also catches two tiles on one square that no crossing lists, since the
                // partner is then -1.
                EXPECT_EQ(PartnerByCrossings(a), b);
            }
        }
    }
}

} // namespace
