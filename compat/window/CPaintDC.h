#pragma once

#include "CDC.h"
#include "WinTypes.h"

class CWnd;

// Paints a window: the window's invalid area is taken (and erased when asked) on construction,
// and the finished picture goes to the screen on destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    HWND m_hWnd;
};
