/*
 * Runs one queued step per wait, taken off first so that a nested wait gets the next.
 */
#include "ScriptedBackend.h"

bool ScriptedBackend::WaitForInput() {
    if (script.empty())
        return false;
    auto step = std::move(script.front());
    script.pop_front();
    step();
    return true;
}
