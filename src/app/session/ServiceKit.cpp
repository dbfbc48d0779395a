#include "app/session/ServiceKit.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"

ServiceKit::ServiceKit(eng::Services borrowed) : services_(std::move(borrowed)) {}

ServiceKit::~ServiceKit() {
    EndRun();
    while (!owned_.empty())
        owned_.pop_back();
}

void ServiceKit::BeginRun(eng::MainThreadDispatcher& dispatcher) {
    EndRun();
    dispatcher_ = &dispatcher;
    for (eng::WorkerService* worker : workers_)
        worker->Start(dispatcher);
}

void ServiceKit::EndRun() {
    if (!dispatcher_)
        return;
    // Stopped in the reverse order of starting: a later service may use an earlier one.
    for (auto it = workers_.rbegin(); it != workers_.rend(); ++it)
        (*it)->Stop();
    if (const size_t dropped = dispatcher_->DropPending())
        eng::Log::Info("The run ended with " + std::to_string(dropped) +
                       " queued callbacks; they are dropped");
    dispatcher_ = nullptr;
}
