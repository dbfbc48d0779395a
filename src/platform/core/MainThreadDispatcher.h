#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A queue that any thread may post work to; the world drains it on the main thread at the
// start of each frame, so callbacks of worker threads touch game state only there.
class MainThreadDispatcher {
public:
    MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

    void Post(std::function<void()> work);
    // Runs everything posted before this call; work posted meanwhile waits for the next drain.
    void Drain();
    // Forgets everything posted and not yet run (a run that ends); how many there were.
    size_t DropPending();
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    size_t Pending() const;

private:
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
