#pragma once

#include "board/BoardSlot.h"

#include "WinTypes.h"

#include <span>

// The generator writes the six words here: one word of seven letters per line, CR LF after each.
inline constexpr char kGridFileName[] = "outfile05.txt";
// One read of this many bytes is all the board takes from the grid file; the 42 letters lie
// within its first 52 bytes.
inline constexpr UINT kGridReadSize = 100;

// Hands each slot the byte at its fixed offset (TileGridOffset) of what one read delivered, in
// slot order. The reader never looks for line ends: a slot whose offset lies beyond the bytes
// delivered, or whose byte is not a lowercase letter, keeps its name.
void ApplyGridLetters(BoardSlots slots, std::span<const char> delivered);
