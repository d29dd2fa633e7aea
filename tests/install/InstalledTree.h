#pragma once

#include <filesystem>

// The tree `cmake --install` laid out for these tests (see CMakeLists.txt here): where its parts
// really are, and their places relative to its prefix.
inline const std::filesystem::path kInstalledPrefix = VESTREL_INSTALLED_PREFIX;
inline const std::filesystem::path kLauncherPath = VESTREL_INSTALLED_LAUNCHER;
inline const std::filesystem::path kProgramPath = VESTREL_INSTALLED_PROGRAM;
inline const std::filesystem::path kPictureFolder = VESTREL_INSTALLED_PICTURES;
inline const std::filesystem::path kIconTheme = VESTREL_INSTALLED_ICON_THEME;
inline constexpr const char* kAppId = VESTREL_APP_ID;
