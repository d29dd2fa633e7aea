#include "board/BoardSpeech.h"

#include "board/BoardLayout.h"

#include "CWnd.h"
#include "WindowSystem.h"

#include <cstring>

namespace {

// "across word 2, letter 3": words and letters counted from 1, as a person counts them.
std::string WordPlace(int w, int i) {
    const bool across = IsHorizontalWord(w);
    const int number = across ? w + 1 : w - kHorizontalWordCount + 1;
    return std::string(across ? "across" : "down") + " word " + std::to_string(number) +
           ", letter " + std::to_string(i + 1);
}

// The tile of the other word at tile k's square, or -1 where k is no crossing.
int CrossingPartner(int k) {
    for (const Crossing& c : kCrossings) {
        if (c.horizontalTile == k)
            return c.verticalTile;
        if (c.verticalTile == k)
            return c.horizontalTile;
    }
    return -1;
}

// The tile seen at letter i of word w: the column's where a column crosses the row.
int SeenTile(int w, int i) {
    const int k = kWordLength * w + i;
    const int partner = CrossingPartner(k);
    return IsHorizontalWord(w) && partner >= 0 ? partner : k;
}

std::string SpokenWord(std::span<const std::string, kTileCount> names, int w) {
    std::string word;
    for (int i = 0; i < kWordLength; ++i) {
        const std::string& name = names[static_cast<std::size_t>(SeenTile(w, i))];
        word += name.size() == 1 ? name : "_";
    }
    return word;
}

} // namespace

std::string SpokenPictureName(const CString& strPicture) {
    const char* name = strPicture.c_str();
    if (std::strlen(name) == 9 && name[0] >= 'A' && name[0] <= 'Z' &&
        std::strcmp(name + 1, "_buk.bmp") == 0)
        return std::string(1, name[0]);
    return kBlankTileName;
}

std::string TileDescription(int k) {
    const int partner = CrossingPartner(k);
    if (partner < 0)
        return WordPlace(TileWord(k), TileCell(k));
    const int across = IsHorizontalWord(TileWord(k)) ? k : partner;
    const int down = across == k ? partner : k;
    return WordPlace(TileWord(across), TileCell(across)) + "; " +
           WordPlace(TileWord(down), TileCell(down));
}

std::string SpokenWords(std::span<const std::string, kTileCount> names) {
    std::string text = "Across: ";
    for (int w = 0; w < kWordCount; ++w) {
        if (w == kHorizontalWordCount)
            text += "; down: ";
        else if (w > 0)
            text += ", ";
        text += SpokenWord(names, w);
    }
    return text;
}

std::array<HBITMAP, kTileCount> HeldPictures(BoardSlots slots) {
    std::array<HBITMAP, kTileCount> held{};
    for (std::size_t k = 0; k < held.size(); ++k)
        held[k] = slots[k].m_bmpLetter.GetBitmapHandle();
    return held;
}

void DescribeTiles(TileWindows tiles) {
    WindowSystem& system = WindowSystem::Instance();
    for (int k = 0; k < kTileCount; ++k) {
        HWND hWnd = tiles[static_cast<std::size_t>(k)]->GetSafeHwnd();
        system.SetAccessibleRole(hWnd, AccessibleRole::StaticText);
        system.SetAccessibleName(hWnd, kBlankTileName);
        system.SetAccessibleDescription(hWnd, TileDescription(k));
    }
}

// A load that succeeded attached a new bitmap while the old one still existed, so its handle
// differs from the one held before; a failed load left the very same handle.
void NameTilesAfterLoad(BoardSlots slots, const std::array<HBITMAP, kTileCount>& before,
                        TileWindows tiles) {
    for (std::size_t k = 0; k < before.size(); ++k)
        if (slots[k].m_bmpLetter.GetBitmapHandle() != before[k])
            WindowSystem::Instance().SetAccessibleName(tiles[k]->GetSafeHwnd(),
                                                       SpokenPictureName(slots[k].m_strBitmap));
}

void AnnounceWords(CWnd& controlWindow, TileWindows tiles) {
    std::array<std::string, kTileCount> names;
    for (std::size_t k = 0; k < names.size(); ++k)
        if (const WindowRecord* r = WindowSystem::Instance().Record(tiles[k]->GetSafeHwnd()))
            names[k] = r->accessibleName;
    WindowSystem::Instance().Announce(controlWindow.GetSafeHwnd(), SpokenWords(names));
}
