#pragma once

#include "board/BoardSlot.h"

#include "CString.h"
#include "WinTypes.h"

#include <array>
#include <span>
#include <string>

// What a screen reader reads from the board. A tile is static text named by the letter it shows
// and described by its places in the words; after a press the control window says the six
// words. The names follow the pictures the tiles show, not the grid file: a picture that did not
// load leaves its tile showing, and named by, what it showed before.

// Said for a tile that shows the start picture, or no picture yet.
inline constexpr char kBlankTileName[] = "blank";

// The name of a tile showing the picture loaded from that file: the capital letter of a letter
// picture ("E" for "E_buk.bmp"), otherwise "blank".
std::string SpokenPictureName(const CString& strPicture);

// Where tile k stands in the words, across first: "across word 2, letter 2; down word 1,
// letter 4" at a crossing, one of the two elsewhere.
std::string TileDescription(int k);

// The six words as the board shows them, given each tile's name: "Across: PLANETS, ...; down:
// ...". At a crossing the column's tile lies on top, so the across word takes its letter there.
std::string SpokenWords(std::span<const std::string, kTileCount> names);

// The pictures the slots hold now, to tell afterwards which of them a load replaced.
std::array<HBITMAP, kTileCount> HeldPictures(BoardSlots slots);

// Gives every tile its role, description and the blank name, once, before the board is shown.
void DescribeTiles(TileWindows tiles);

// Renames each tile whose slot took a new picture since `before` after the picture's name.
void NameTilesAfterLoad(BoardSlots slots, const std::array<HBITMAP, kTileCount>& before,
                        TileWindows tiles);

// Has the control window say the words that the tiles now show.
void AnnounceWords(CWnd& controlWindow, TileWindows tiles);
