#pragma once

#include "WinTypes.h"

// A named event that exists exactly as long as the process that first created it and leaves
// nothing behind when that process ends. When the name is taken already (a second running copy),
// the call still succeeds with a handle of its own. The handle is never inherited by a child.
// The event cannot be waited on or signalled: the program does neither.
HANDLE CreateEventA(void* lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
