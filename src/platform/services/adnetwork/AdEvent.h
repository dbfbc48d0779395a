#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace eng::adnet {

// A list of handlers of one ad callback. The network raises it from its own worker thread,
// so handlers run there: a handler that touches game state hands its work to the main
// thread first. Adding and raising are safe from any thread. Copies share one list: the
// network keeps a copy to raise while the ad object's owner may already have let it go.
// A handler that throws is logged and does not keep the others from running.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent() : list_(std::make_shared<List>()) {}

    void Add(Handler handler) {
        std::lock_guard lock(list_->mutex);
        list_->handlers.push_back(std::move(handler));
    }
    void operator+=(Handler handler) { Add(std::move(handler)); }
    void Clear() {
        std::lock_guard lock(list_->mutex);
        list_->handlers.clear();
    }
    size_t size() const {
        std::lock_guard lock(list_->mutex);
        return list_->handlers.size();
    }

    // Runs every handler added so far, in order, outside the list's lock.
    void Raise(Args... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(list_->mutex);
            handlers = list_->handlers;
        }
        for (const auto& h : handlers) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("An ad callback failed: ") + e.what());
            } catch (...) {
                Log::Error("An ad callback failed with an unknown error");
            }
        }
    }

private:
    struct List {
        mutable std::mutex mutex;
        std::vector<Handler> handlers;
    };
    std::shared_ptr<List> list_;
};

}  // namespace eng::adnet
