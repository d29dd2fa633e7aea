#pragma once

#include "MessageBoxStyles.h"
#include "WinTypes.h"

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Shows a modal message box owned by hWnd (null: no owner) and returns the button pressed.
// A null caption means the application's name.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
