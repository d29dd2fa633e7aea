#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// How a client reaches an X server: its display name, and the authority file with its cookie
// where the server asks for one (XWayland under mutter does; the tests' Xvfb does not).
struct DisplayAddress {
    std::string name;
    std::filesystem::path authorityFile{};
    // Where the X server is XWayland: the compositor's own Wayland display and the runtime
    // folder that holds its socket. Empty otherwise.
    std::string waylandName{};
    std::filesystem::path runtimeFolder{};
    // Where the X server is sway's XWayland: sway's IPC socket, and the command that runs a
    // client as the user sway runs as (empty where that is the test's own).
    std::string swaySocket{};
    std::vector<std::string> asSessionUser{};

    // The variables an X client started by the test needs; an empty value removes a variable,
    // so that the test's own XAUTHORITY never leaks into another server's clients.
    std::map<std::string, std::string> ClientEnvironment() const {
        return {
            {"DISPLAY", name}, {"XAUTHORITY", authorityFile.string()}, {"SWAYSOCK", swaySocket}};
    }
};
