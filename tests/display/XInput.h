#pragma once

#include "DisplayAddress.h"

#include <map>
#include <string>

// Keys and clicks through xdotool, which sends them as the X server's test extension does for a
// person at the keyboard: keys go to the window that holds the focus.
class XInput {
public:
    explicit XInput(const DisplayAddress& address) : m_environment(address.ClientEnvironment()) {}

    // xdotool's names, one key or combination after another: "alt+u", "Up Return".
    void Key(const std::string& keys) const;
    // A key pressed and held until KeyUp: held past the server's repeat delay (660 ms on
    // Xvfb), it repeats as a keyboard's key does.
    void KeyDown(const std::string& key) const;
    void KeyUp(const std::string& key) const;
    void Click(int x, int y, int button = 1) const;
    void MovePointer(int x, int y) const;

private:
    std::map<std::string, std::string> m_environment;
};
