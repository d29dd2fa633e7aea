#pragma once

#include "support/ChildProcess.h"

#include <memory>
#include <string>

// Starts an X server on a display number it picks itself (-displayfd, added here to the launch's
// command line), so that parallel test programs never collide, and waits until it accepts
// connections. Gives the display's name (":7"); throws, naming the server, when it ends or stays
// silent too long.
std::string StartXServer(ChildLaunch launch, const std::string& server,
                         std::unique_ptr<ChildProcess>& process);
