#pragma once

#include <cstdint>

// The integer and handle types that the program's code is written in. Handles are typed pointers
// into the layer's own records, so that a handle of the wrong kind does not compile.

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using COLORREF = std::uint32_t;

using HANDLE = void*;
using HINSTANCE = void*;

struct WindowRecord;
using HWND = WindowRecord*;

class GdiObjectData;
using HGDIOBJ = GdiObjectData*;
class DibImage;
using HBITMAP = DibImage*;
class IconImage;
using HICON = IconImage*;
using HCURSOR = HICON;

inline constexpr WORD LOWORD(WPARAM v) { return static_cast<WORD>(v & 0xFFFF); }
inline constexpr WORD HIWORD(WPARAM v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(lo) | (WPARAM(hi) << 16); }

// MulDiv as the platform rounds it: the exact quotient rounded half away from zero.
inline constexpr int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    long long a = product < 0 ? -product : product;
    long long d = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
    long long q = (2 * a + d) / (2 * d);
    return static_cast<int>(negative ? -q : q);
}
