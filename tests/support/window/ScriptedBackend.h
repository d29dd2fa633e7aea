#pragma once

#include "RecordingBackend.h"

#include <deque>
#include <functional>

// A recording backend whose "user" acts from a script: each time a modal loop has nothing left
// to do and would wait for input, the next step runs. With the script used up no input can come,
// and the loop ends.
class ScriptedBackend : public RecordingBackend {
public:
    std::deque<std::function<void()>> script;
    int systemMenusShown = 0;

    bool WaitForInput() override;
    void ShowSystemMenu(HWND) override { ++systemMenusShown; }
};
