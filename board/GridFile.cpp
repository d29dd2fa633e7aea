/*
 * Turns grid-file bytes into the slots' picture names without loading any picture.
 */
#include "board/GridFile.h"

#include "board/BoardLayout.h"
#include "board/LetterPictures.h"

void ApplyGridLetters(BoardSlots slots, std::span<const char> delivered) {
    for (int k = 0; k < kTileCount; ++k) {
        const auto offset = static_cast<std::size_t>(TileGridOffset(k));
        // A 20-byte read still reaches tile 15, at offset 19, but not tile 16.
        if (offset < delivered.size())
            LetterToBitmapName(slots[static_cast<std::size_t>(k)].m_strBitmap, delivered[offset]);
    }
}
