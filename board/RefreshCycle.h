#pragma once

#include "board/BoardSlot.h"

// Starts the word generator; it writes the grid file in the current folder.
inline constexpr char kGeneratorCommandLine[] = "Tarm.exe ";

// One press of Update Screen. Takes the grid file, starts the generator and, without waiting
// for it, reads the grid file as it was at that moment: every slot takes its letter's picture name,
// every slot reloads its picture, and the tiles are repainted, placed and shown. Nothing is caught
// here: a file error or memory exhaustion leaves by its exception, the grid file is closed on the
// way out, and what the earlier steps changed stays changed. A press that completes has the control
// window say the six words to a screen reader. The handler of the control window's button calls
// this.
void RunRefreshCycle(CWnd& controlWindow, BoardSlots slots, TileWindows tiles);

// The board as the control window opens it: the tiles described for a screen reader, every slot
// named after the start picture, every picture loaded, then the tiles repainted, placed and shown
// for the first time.
void ShowStartBoard(BoardSlots slots, TileWindows tiles);
