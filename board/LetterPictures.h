#pragma once

#include "board/BoardSlot.h"

// Every slot shows this until a grid file brings a lowercase letter for it.
inline constexpr char kStartPictureName[] = "StartN.bmp";

// Sets the name to the letter's picture ("A_buk.bmp" for 'a' ... "Z_buk.bmp" for 'z') when the
// byte is a lowercase ASCII letter; any other byte leaves the name exactly as it was.
void LetterToBitmapName(CString& strName, char cLetter);

// Replaces the picture with the bitmap file of that name in the current folder. A file that does
// not load leaves the picture as it was, silently. The name is taken by value, so the caller's
// string cannot change under the load.
void LoadBitmapFromFile(CString strName, CBitmap* pPicture);

// The picture pass: every slot reloads its picture from its name, slot 0 first, with nothing
// kept from an earlier load.
void LoadSlotPictures(BoardSlots slots);
