#pragma once

// The tiles' painting reads the control window's slots, so it is defined once the control window
// is complete; ui/CBoardDlg.h includes this file at its end.

#include "ui/CBoardDlg.h"
#include "ui/TileTexts.h"
#include "WindowSystem.h"

template <int k>
void CPaiA<k>::OnPaint() {
    CPaintDC dc(this);
    CWnd* pWnd = GetParent();
    if (pWnd == nullptr) {
        MessageBox(kNoWindowText, nullptr, MB_OK);
        return;
    }
    // Not the "< 0" the message names, which could never hold: an empty name is what reports.
    if (static_cast<CBoardDlg*>(pWnd)->m_slots[k].m_strBitmap.GetLength() <= 0) {
        MessageBox(kNoPictureText, nullptr, MB_OK);
        return;
    }
    DrawLetter(&dc);
}

template <int k>
void CPaiA<k>::DrawLetter(CDC* pDC) {
    CWnd* pWnd = GetParent();
    CDC dcMem;
    CRect rRect;
    const CBitmap& picture = static_cast<CBoardDlg*>(pWnd)->m_slots[k].m_bmpLetter;
    GetClientRect(&rRect);
    rRect.NormalizeRect();
    BITMAP bm;
    // A picture that never loaded has no size to stretch from: the tile shows its bare face.
    if (!picture.GetBitmap(&bm)) {
        pDC->FillSolidRect(rRect, kDialogFaceColour);
        return;
    }
    dcMem.CreateCompatibleDC(pDC);
    dcMem.SelectObject(picture.GetSafeHandle());
    pDC->StretchBlt(0, 0, rRect.Width(), rRect.Height(), &dcMem, 0, 0, bm.bmWidth, bm.bmHeight,
                    SRCCOPY);
}
