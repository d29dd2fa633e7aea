#pragma once

#include "Resources.h"

#include <string_view>

// Everything a resource script would compile into the executable.
const ResourceModule& VestrelResourceModule();

// Data kept as it would stand in the executable, though nothing on Linux reads it.
struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    std::string_view internalName;
    std::string_view originalFilename;
};
const VersionInfo& VestrelVersionInfo();
std::string_view VestrelManifest();
