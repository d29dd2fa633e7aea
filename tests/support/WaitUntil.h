#pragma once

#include <chrono>
#include <thread>

// Polls until the condition holds or the limit has passed; true when it held. Another process
// and the X server offer nothing a test could block on, so it looks again every millisecond.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
