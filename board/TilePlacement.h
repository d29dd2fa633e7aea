#pragma once

#include "board/BoardSlot.h"

// Ends every change of the board: all 42 tiles are asked to repaint, then placed on their squares
// (each raised to the top and activated, so that tile 41 ends on top and active and every column
// covers the rows at its crossings), then shown. Each pass finishes before the next begins.
void RepaintPlaceAndShowTiles(TileWindows tiles);
