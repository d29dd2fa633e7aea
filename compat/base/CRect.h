/*
 * Plain integer geometry: points, sizes and rectangles that start at zero and compare by value. A
 * rectangle holds edges, and its extents are differences of them.
 */
#pragma once

#include "WinTypes.h"

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    /* Reversed edges count as empty too, until NormalizeRect swaps them: (10, 5, 2, 20) has width
       -8, then becomes (2, 5, 10, 20) with width 8. */
    bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    void NormalizeRect();
    void SetRectEmpty() { left = top = right = bottom = 0; }
    friend bool operator==(const CRect&, const CRect&) = default;
};

inline void CRect::NormalizeRect() {
    if (left > right) {
        int t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        int t = top;
        top = bottom;
        bottom = t;
    }
}
