#pragma once

#include "ScreenArrangement.h"

// The monitors as Qt has them from the X server: RandR's, with the one RandR names primary, in
// Qt's coordinates, each with the work area the window manager publishes (_NET_WORKAREA, which it
// works out from the docks' struts). Without monitors (a platform without a display), none.
ScreenArrangement ArrangementOfQtScreens();
