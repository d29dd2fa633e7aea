/*
 * Runs one xdotool process per call in the display's environment and keeps no key state here, so a
 * key from KeyDown stays held until KeyUp names it.
 */
#include "XInput.h"

#include "support/ChildProcess.h"

#include <sstream>

void XInput::Key(const std::string& keys) const {
    std::vector<std::string> command = {"xdotool", "key"};
    // Splits at white space, one argument per key: "Up Return" becomes two arguments, pressed in
    // turn, while "alt+u" stays one combination.
    std::istringstream words(keys);
    for (std::string word; words >> word;)
        command.push_back(word);
    RunToCompletion(command, m_environment);
}

void XInput::KeyDown(const std::string& key) const {
    RunToCompletion({"xdotool", "keydown", key}, m_environment);
}

void XInput::KeyUp(const std::string& key) const {
    RunToCompletion({"xdotool", "keyup", key}, m_environment);
}

void XInput::MovePointer(int x, int y) const {
    RunToCompletion({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}, m_environment);
}

void XInput::Click(int x, int y, int button) const {
    // One process moves and then clicks, so the pointer is in place before the button goes down.
    RunToCompletion({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click",
                     std::to_string(button)},
                    m_environment);
}
