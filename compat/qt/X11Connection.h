#pragma once

#include <xcb/xcb.h>

// The program's one connection to the X server, Qt's own; null where Qt runs on no X server.
xcb_connection_t* X11Connection();
