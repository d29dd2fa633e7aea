#include "board/RefreshCycle.h"

#include "board/BoardSpeech.h"
#include "board/GridFile.h"
#include "board/LetterPictures.h"
#include "board/TilePlacement.h"

#include "CFile.h"
#include "CWnd.h"
#include "WinExec.h"

#include <optional>

void RunRefreshCycle(CWnd& controlWindow, BoardSlots slots, TileWindows tiles) {
    // Held open and locked until the board is done, so the generator cannot rewrite the file
    // under the read. It is taken before the generator starts: started first, the
    // generator now and then had the lock before the read came, and on a quiet machine of many
    // cores one press in four showed a sharing violation of its own making. The generator waits
    // for the lock and writes for the next press.
    std::optional<CFile> grid;
    try {
        grid.emplace(kGridFileName, CFile::modeRead);
    } catch (...) {
        // A missing grid file is the generator's to make, so it starts all the same.
        WinExec(kGeneratorCommandLine, SW_SHOW);
        throw;
    }
    // The generator runs alongside; whether it started at all is not looked at.
    WinExec(kGeneratorCommandLine, SW_SHOW);

    CFile& fComCFile = *grid;
    char buf[kGridReadSize];
    const UINT nCount = fComCFile.Read(buf, kGridReadSize);

    controlWindow.UpdateData(TRUE);

    // All names are settled before any picture loads.
    ApplyGridLetters(slots, std::span<const char>(buf, nCount));
    const auto before = HeldPictures(slots);
    LoadSlotPictures(slots);
    NameTilesAfterLoad(slots, before, tiles);
    RepaintPlaceAndShowTiles(tiles);

    fComCFile.Close();
    // Only a press that got this far changed the board; one that failed showed its error box.
    AnnounceWords(controlWindow, tiles);
}

void ShowStartBoard(BoardSlots slots, TileWindows tiles) {
    DescribeTiles(tiles);
    for (BoardSlot& slot : slots)
        slot.m_strBitmap = kStartPictureName;
    LoadSlotPictures(slots);
    RepaintPlaceAndShowTiles(tiles);
}
