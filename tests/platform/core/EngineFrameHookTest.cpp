/*
 * Checks the callbacks a World runs at the start of each Step: they see the advanced frame count,
 * run before posted work, and may remove hooks, themselves included, while hooks are running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace {

TEST(EngineFrameHookTest, HooksRunAfterTheClocksAdvanceAndBeforeTheDispatcherDrains) {
    eng::World world;
    std::vector<std::string> order;
    const int id = world.AddFrameStartHook([&] {
        order.push_back("hook at " + std::to_string(world.clock().frameCount));
        world.dispatcher().Post([&] { order.push_back("posted by the hook"); });
    });
    world.dispatcher().Post([&] { order.push_back("posted before"); });
    world.Step(0.1f);
    // Work posted by the hook joins the same frame's drain, behind what was queued earlier.
    EXPECT_EQ(order,
              (std::vector<std::string>{"hook at 1", "posted before", "posted by the hook"}));
    world.RemoveFrameStartHook(id);
    world.Step(0.1f);
    EXPECT_EQ(order.size(), 3u);
}

TEST(EngineFrameHookTest, AHookRemovedByAnEarlierOneDoesNotRun) {
    eng::World world;
    int second = 0;
    int secondId = 0;
    // Captures secondId by reference, because the id is assigned only after this hook is
    // registered.
    world.AddFrameStartHook([&] { world.RemoveFrameStartHook(secondId); });
    secondId = world.AddFrameStartHook([&] { ++second; });
    world.Step(0.1f);
    EXPECT_EQ(second, 0);
}

TEST(EngineFrameHookTest, AHookMayRemoveItself) {
    eng::World world;
    int runs = 0;
    int id = 0;
    id = world.AddFrameStartHook([&] {
        ++runs;
        world.RemoveFrameStartHook(id);
    });
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(runs, 1);
}

}  // namespace
