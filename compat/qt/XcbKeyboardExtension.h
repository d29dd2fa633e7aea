#pragma once

// xcb's header of the keyboard extension (XKB) names members "explicit", a word C++ keeps for
// itself: every file that uses the extension includes it through this one.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
