/*
 * Works out from a tile's index where it lies, what its role is called and which tile covers each
 * square. Indices run word by word, seven tiles each: three horizontal words, then three vertical.
 */
#include "BoardGeometry.h"

#include <cmath>
#include <map>
#include <utility>

TileSquare SquareOfTile(int k) {
    const int word = k / 7;
    const int cell = k % 7;
    if (word < 3)
        return {100 + 60 * cell, 100 + 120 * word};
    return {160 + 120 * (word - 3), 40 + 60 * cell};
}

int OnScreen(int v, double scale) {
    return static_cast<int>(std::lround(v * scale));
}

std::string RoleOfTile(int k) {
    return std::string("CPaiA") + static_cast<char>('a' + k / 10) + static_cast<char>('a' + k % 10);
}

std::vector<int> TopTilesOfSquares() {
    std::map<std::pair<int, int>, int> top;
    // Later tiles overwrite earlier ones: tiles 1 and 22 both lie at (160, 100), so 22 stays.
    for (int k = 0; k < kTileCount; ++k)
        top[{SquareOfTile(k).x, SquareOfTile(k).y}] = k;
    std::vector<int> result;
    for (const auto& [square, k] : top)
        result.push_back(k);
    return result;
}
