/*
 * Exercises coroutines, delayed calls and work posted from another thread, which resume or run
 * only as World::Step advances. The coroutines report through references to the test's locals, so
 * those must stay alive while a task can still resume. Counting frames at 60 per second fixes the
 * exact step on which a wait should end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestFrame.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

class TaskHost : public Component {};

// Adding 0.5 rounds to the nearest frame before the cast truncates: 0.99 s is 59.4 frames and
// gives 59, while 1.0 s gives 60.
void RunFor(World& w, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i)
        w.Step(kFrame);
}

Task GameWait(double s, bool& done) {
    co_await WaitForSeconds(s);
    done = true;
}
Task RealWait(double s, bool& done) {
    co_await WaitForSecondsRealtime(s);
    done = true;
}
Task Steps(std::vector<int>& out) {
    out.push_back(1);  // runs at once, before the first wait
    co_await NextFrame();
    out.push_back(2);
    // The vector holds two items here, so the task stays suspended until the test itself adds a
    // third.
    co_await WaitUntil([&out] { return out.size() >= 3; });
    out.push_back(4);
}

}  // namespace

TEST(EngineTasks, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    World world;
    TaskHost* h = world.CreateObject("H")->AddComponent<TaskHost>();
    bool game = false, real = false;
    h->StartCoroutine(GameWait(1.0, game));
    h->StartCoroutine(RealWait(1.0, real));
    world.SetTimeScale(0.0f);
    // These 120 frames are two seconds for the real-time wait and none for the game-time one.
    RunFor(world, 2.0);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    world.SetTimeScale(1.0f);
    // 59 frames, one short of the full second; the single step below completes it.
    RunFor(world, 0.99);
    EXPECT_FALSE(game);
    world.Step(kFrame);
    EXPECT_TRUE(game) << "resumes once a full second of game time has passed";
}

TEST(EngineTasks, WaitsForOneFrameAndForACondition) {
    World world;
    TaskHost* h = world.CreateObject("H")->AddComponent<TaskHost>();
    std::vector<int> out;
    h->StartCoroutine(Steps(out));
    EXPECT_EQ(out, (std::vector<int>{1}));
    world.Step(kFrame);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    world.Step(kFrame);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    out.push_back(3);
    world.Step(kFrame);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
}

TEST(EngineTasks, StoppedTaskNeverResumesAndOwnerEndsItsTasks) {
    World world;
    GameObject* o = world.CreateObject("H");
    TaskHost* h = o->AddComponent<TaskHost>();
    bool stopped = false, byHide = false, byRemoval = false, invoked = false;
    TaskHandle t = h->StartCoroutine(GameWait(0.5, stopped));
    // Stopping takes effect at once: the handle reads as not running before any step.
    h->StopCoroutine(t);
    EXPECT_FALSE(world.tasks().IsRunning(t));
    RunFor(world, 1.0);
    EXPECT_FALSE(stopped);

    h->StartCoroutine(GameWait(0.5, byHide));
    h->Invoke([&] { invoked = true; }, 0.5);
    o->SetActive(false);  // hiding ends tasks, but not delayed calls
    RunFor(world, 1.0);
    EXPECT_FALSE(byHide);
    EXPECT_TRUE(invoked);

    o->SetActive(true);
    h->StartCoroutine(GameWait(0.5, byRemoval));
    world.Destroy(o);
    // The owner is removed in the first of these frames, long before the 0.5 s wait could end.
    RunFor(world, 1.0);
    EXPECT_FALSE(byRemoval);
    EXPECT_EQ(world.tasks().Count(), 0u);
}

TEST(EngineTasks, DelayedCallRunsInGameTime) {
    World world;
    TaskHost* h = world.CreateObject("H")->AddComponent<TaskHost>();
    int calls = 0;
    h->Invoke([&] { ++calls; }, 2.0);
    RunFor(world, 1.0);
    world.SetTimeScale(0.0f);
    // The frozen five seconds must not count: the call is due after one second before them and one
    // after.
    RunFor(world, 5.0);
    EXPECT_EQ(calls, 0);
    world.SetTimeScale(1.0f);
    RunFor(world, 1.0);
    EXPECT_EQ(calls, 1);
}

TEST(EngineTasks, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    World world;
    // Atomic because it is raised exactly when a call runs on some other thread.
    std::atomic<int> ranOffMain{0};
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            world.dispatcher().Post([&] {
                if (!world.dispatcher().IsMainThread())
                    ++ranOffMain;
                ++ran;
            });
        }
    });
    // Joining first guarantees that all 100 calls are queued, so a single step has to run every
    // one.
    worker.join();
    EXPECT_EQ(ran, 0) << "nothing runs before the loop drains the queue";
    world.Step(kFrame);
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(ranOffMain.load(), 0);
}
