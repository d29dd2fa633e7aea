#pragma once

#include "WinTypes.h"

// The icon made from the resource once and shared by every caller for the rest of the process,
// as the platform's icons from resources are: a handle from here never dies under its holder.
HICON AfxLoadSharedIcon(UINT id);
