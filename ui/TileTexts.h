#pragma once

// The tiles' two messages, in Windows-1251 as the program stores them: "Нет окна !pWnd" and
// "Нет рисунка m_strBitmap.GetLength() < 0".
inline constexpr char kNoWindowText[] = "\xCD\xE5\xF2 \xEE\xEA\xED\xE0 !pWnd";
inline constexpr char kNoPictureText[] = "\xCD\xE5\xF2 \xF0\xE8\xF1\xF3\xED\xEA\xE0 m_strBitmap.GetLength() < 0";
