#include "board/LetterPictures.h"

#include "CWinApp.h"
#include "DibImage.h"
#include "LoadImage.h"

#include <array>

namespace {

// A fixed table rather than a case conversion, so that no locale can change a name.
constexpr std::array<const char*, 26> kLetterPictureNames = {
    "A_buk.bmp", "B_buk.bmp", "C_buk.bmp", "D_buk.bmp", "E_buk.bmp", "F_buk.bmp", "G_buk.bmp",
    "H_buk.bmp", "I_buk.bmp", "J_buk.bmp", "K_buk.bmp", "L_buk.bmp", "M_buk.bmp", "N_buk.bmp",
    "O_buk.bmp", "P_buk.bmp", "Q_buk.bmp", "R_buk.bmp", "S_buk.bmp", "T_buk.bmp", "U_buk.bmp",
    "V_buk.bmp", "W_buk.bmp", "X_buk.bmp", "Y_buk.bmp", "Z_buk.bmp"};

} // namespace

void LetterToBitmapName(CString& strName, char cLetter) {
    // Compared as a signed character: bytes from 0x80 up (Cyrillic letters in the grid file's
    // code page among them) are negative and never match.
    const auto chSigned = static_cast<signed char>(cLetter);
    if (chSigned >= 'a' && chSigned <= 'z')
        strName = kLetterPictureNames[static_cast<std::size_t>(chSigned - 'a')];
}

void LoadBitmapFromFile(CString strName, CBitmap* pPicture) {
    // The new bitmap is complete before the old one goes, so a failed load costs nothing.
    HANDLE hImage = LoadImageA(AfxGetInstanceHandle(), strName, IMAGE_BITMAP, 0, 0,
                               LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hImage == nullptr)
        return;
    pPicture->DeleteObject();
    pPicture->Attach(static_cast<HBITMAP>(hImage));
}

void LoadSlotPictures(BoardSlots slots) {
    for (BoardSlot& slot : slots)
        LoadBitmapFromFile(slot.m_strBitmap, &slot.m_bmpLetter);
}
