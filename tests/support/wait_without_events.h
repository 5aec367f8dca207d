#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Checks `condition` every few milliseconds on this thread alone, for 30 s at most: no event loop
// runs meanwhile, so nothing this thread would answer is answered. Usable without Qt.
inline bool waitWithoutEvents(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
