#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKit.h"
#include "app/session/ServiceKits.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/WorkerService.h"

namespace {

// A worker service with a real thread that posts callbacks to the run's dispatcher when
// asked, each tagged with the run (1 for the first start) it was posted in.
class PostingWorker : public eng::WorkerService {
public:
    ~PostingWorker() override {
        if (thread_.joinable())
            Stop();
    }

    void Start(eng::MainThreadDispatcher& dispatcher) override {
        const int run = ++starts;
        stop_ = false;
        thread_ = std::thread([this, &dispatcher, run] {
            std::unique_lock lock(mutex_);
            while (!stop_) {
                if (asked_ == 0) {
                    wake_.wait(lock);
                    continue;
                }
                --asked_;
                dispatcher.Post([this, run] { delivered.push_back(run); });
                ++posted_;
                wake_.notify_all();
            }
        });
    }

    void Stop() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            asked_ = 0;
        }
        wake_.notify_all();
        thread_.join();
        ++stops;
    }

    // Asks for `n` posts; with `wait`, returns once the worker has made them.
    bool Post(int n, bool wait = true) {
        std::unique_lock lock(mutex_);
        const int target = posted_ + n;
        asked_ += n;
        wake_.notify_all();
        return !wait ||
               wake_.wait_for(lock, std::chrono::seconds(30), [&] { return posted_ >= target; });
    }

    bool threadRunning() const { return thread_.joinable(); }

    std::vector<int> delivered;  // only touched on the main thread, by the callbacks
    int starts = 0;
    int stops = 0;

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    int asked_ = 0;
    int posted_ = 0;
};

class ServiceKitTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override { eng::Log::SetEcho(true); }

    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit = ServiceKits::Headless();
    PostingWorker& worker = kit->Own(std::make_unique<PostingWorker>());
};

TEST(MainThreadDispatcherTest, DroppedWorkNeverRuns) {
    eng::MainThreadDispatcher dispatcher;
    int ran = 0;
    for (int i = 0; i < 3; ++i)
        dispatcher.Post([&ran] { ++ran; });
    EXPECT_EQ(dispatcher.DropPending(), 3u);
    EXPECT_EQ(dispatcher.Pending(), 0u);
    dispatcher.Drain();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(dispatcher.DropPending(), 0u);
}

TEST_F(ServiceKitTest, ARunStartsTheWorkersOnItsWorldAndDeliversTheirCallbacksThere) {
    GameSession session(store, *kit);
    EXPECT_TRUE(kit->running());
    EXPECT_EQ(worker.starts, 1);
    EXPECT_TRUE(worker.threadRunning());
    ASSERT_TRUE(worker.Post(2));
    EXPECT_EQ(session.world().dispatcher().Pending(), 2u);
    EXPECT_TRUE(worker.delivered.empty());  // only a frame delivers them
    session.Step(1.0f / 60.0f);
    EXPECT_EQ(worker.delivered, (std::vector<int>{1, 1}));
}

TEST_F(ServiceKitTest, RelaunchStopsTheWorkersAndDropsWhatTheEndedRunQueued) {
    GameSession session(store, *kit);
    ASSERT_TRUE(worker.Post(3));
    session.Relaunch();
    EXPECT_EQ(worker.stops, 1);
    EXPECT_EQ(worker.starts, 2);
    // The new run's boot queues work of its own (the probe's answers), so the dispatcher is
    // not empty; what matters is that none of the ended run's work is delivered.
    for (int i = 0; i < 5; ++i)
        session.Step(1.0f / 60.0f);
    EXPECT_TRUE(worker.delivered.empty()) << "a callback of the ended run reached the new one";

    // The new run has the worker again, on its own dispatcher.
    ASSERT_TRUE(worker.Post(1));
    session.Step(1.0f / 60.0f);
    EXPECT_EQ(worker.delivered, (std::vector<int>{2}));
}

TEST_F(ServiceKitTest, AWorkerStillPostingWhenTheRunEndsLeavesNothingForTheNextRun) {
    GameSession session(store, *kit);
    ASSERT_TRUE(worker.Post(1));
    worker.Post(5000, /*wait=*/false);  // the thread is still posting as the run ends
    session.Relaunch();
    for (int i = 0; i < 5; ++i)
        session.Step(1.0f / 60.0f);
    for (int run : worker.delivered)
        EXPECT_EQ(run, 2);
    EXPECT_TRUE(worker.delivered.empty());
}

TEST_F(ServiceKitTest, TheExitStopsEveryWorker) {
    {
        GameSession session(store, *kit);
        ASSERT_TRUE(worker.Post(1));
    }
    EXPECT_FALSE(kit->running());
    EXPECT_EQ(worker.stops, 1);
    EXPECT_FALSE(worker.threadRunning());
    EXPECT_TRUE(worker.delivered.empty());
}

TEST_F(ServiceKitTest, ScenarioRelaunchDropsTheEndedRunsCallbacks) {
    std::ostringstream out, err;
    ScenarioRunner runner(store, out, err, std::move(kit));
    ASSERT_EQ(runner.Run(ScenarioScript::FromText("boot"), "t.scn", false), 0) << err.str();
    const int startsAtBoot = worker.starts;
    ASSERT_TRUE(worker.Post(2));
    ASSERT_EQ(runner.Run(ScenarioScript::FromText("relaunch\nframes 3"), "t.scn", false), 0)
        << err.str();
    EXPECT_EQ(worker.starts, startsAtBoot + 1);
    EXPECT_TRUE(worker.delivered.empty()) << "a callback of the ended run reached the new one";

    ASSERT_TRUE(worker.Post(1));
    ASSERT_EQ(runner.Run(ScenarioScript::FromText("frames 1"), "t.scn", false), 0) << err.str();
    EXPECT_EQ(worker.delivered, (std::vector<int>{worker.starts}));
}

}  // namespace
