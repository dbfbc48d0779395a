/*
 * Brackets each run of the game for the services it holds, with dispatcher_ non-null exactly while
 * a run is open. This lets EndRun be called at any time, so BeginRun and the destructor both call
 * it first.
 */
#include "app/session/ServiceKit.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/World.h"

ServiceKit::ServiceKit(eng::Services borrowed) : services_(std::move(borrowed)) {}

ServiceKit::~ServiceKit() {
    EndRun();
    // Popping from the back destroys the newest service first, an order that a vector's own
    // destructor does not promise.
    while (!owned_.empty())
        owned_.pop_back();
}

void ServiceKit::BeginRun(eng::World& world) {
    EndRun();
    dispatcher_ = &world.dispatcher();
    for (const Participant& p : participants_) {
        if (p.worker)
            p.worker->Start(world.dispatcher());
        if (p.run)
            p.run->Attach(world);
    }
}

void ServiceKit::EndRun() {
    if (!dispatcher_)
        return;
    // Stopped in the reverse order of starting: a later service may use an earlier one.
    for (auto it = participants_.rbegin(); it != participants_.rend(); ++it) {
        if (it->run)
            it->run->Detach();
        if (it->worker)
            it->worker->Stop();
    }
    if (const size_t dropped = dispatcher_->DropPending())
        eng::Log::Info("The run ended with " + std::to_string(dropped) +
                       " queued callbacks; they are dropped");
    dispatcher_ = nullptr;
}
