#pragma once

// Waits up to ten seconds of real time for another thread to bring a condition about: for the
// tests of servers and workers that run on threads of their own.

#include <chrono>
#include <functional>
#include <thread>

inline bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
