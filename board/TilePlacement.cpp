#include "board/TilePlacement.h"

#include "board/BoardLayout.h"

#include "CWnd.h"

void RepaintPlaceAndShowTiles(TileWindows tiles) {
    for (CWnd* pWnd : tiles)
        pWnd->Invalidate(TRUE);
    for (int k = 0; k < kTileCount; ++k) {
        const CPoint ptTopLeft = TileTopLeft(k);
        // No insert-after window and no SWP_NOACTIVATE: the tile goes to the top and is activated.
        tiles[static_cast<std::size_t>(k)]->SetWindowPos(nullptr, ptTopLeft.x, ptTopLeft.y,
                                                         kTileSize, kTileSize, SWP_SHOWWINDOW);
    }
    for (CWnd* pWnd : tiles)
        pWnd->ShowWindow(SW_SHOW);
}
