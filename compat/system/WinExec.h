#pragma once

#include "ShowCommands.h"
#include "WinTypes.h"

// WinExec results from 0 to 31 report a failure; anything above means the program was started.
inline constexpr UINT ERROR_FILE_NOT_FOUND = 2;
inline constexpr UINT ERROR_BAD_FORMAT = 11;

// Starts the program named by the first blank-separated word of the command line, with the
// other words as its arguments, in the current directory, and returns without waiting for it.
// A bare name is looked up in the executable's own folder, then the current directory, then
// PATH. No shell takes part, and the program inherits no descriptor beyond 0, 1 and 2.
UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
