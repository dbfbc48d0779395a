#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"
#include "platform/services/adnetwork/TestAdViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// A world on the virtual clock with the simulated network attached, and a journal of the
// callbacks it raises: what, at which real time, and whether it came off the main thread.
class AdNetworkFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    AdNetworkFixture() { network.Attach(world); }

    // Frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds) {
        const long long frames = static_cast<long long>(seconds * 60.0 + 0.5);
        for (long long i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    void Frame() { world.Step(kFrame); }

    // A handler that notes `what` in the journal.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { Record(what); };
    }
    void Record(const std::string& what) {
        std::lock_guard lock(mutex);
        journal.push_back(what);
        offMainThread = offMainThread && std::this_thread::get_id() != mainThread;
        times.push_back(world.clock().realTime);
    }
    std::vector<std::string> Journal() {
        std::lock_guard lock(mutex);
        return journal;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        journal.clear();
        times.clear();
    }

    // The one shown object of a name, or null.
    eng::GameObject* Shown(const std::string& name) { return world.Find(name); }
    bool Tap(const std::string& name) {
        eng::GameObject* o = world.Find(name);
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }
    std::string Timer() {
        eng::GameObject* o = world.Find(eng::adnet::TestAdViews::kTimerName);
        auto* l = o ? o->GetComponent<eng::Label>() : nullptr;
        return l ? l->text : "(none)";
    }

    eng::World world;
    eng::adnet::SimulatedAdNetwork network;
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::string> journal;
    std::vector<double> times;
    bool offMainThread = true;  // every callback so far came off the main thread
};
