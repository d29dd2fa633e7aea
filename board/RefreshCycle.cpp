#include "board/RefreshCycle.h"

#include "board/BoardSpeech.h"
#include "board/GridFile.h"
#include "board/LetterPictures.h"
#include "board/TilePlacement.h"

#include "CFile.h"
#include "CWnd.h"
#include "WinExec.h"

void RunRefreshCycle(CWnd& controlWindow, BoardSlots slots, TileWindows tiles) {
    // The generator runs alongside; the grid file shows what an earlier run wrote unless this
    // one has already finished. Whether it started at all is not looked at.
    WinExec(kGeneratorCommandLine, SW_SHOW);

    // Held open without sharing until the board is done, so the generator cannot rewrite the
    // file under the read.
    CFile fComCFile(kGridFileName, CFile::modeRead);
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
