/*
 * Checks which single state SlotInspector::StateOf picks when several facts hold for a slot, and
 * the name StateName gives it. Showing comes first, then loading, queued, hidden and ready.
 */
#include <gtest/gtest.h>

#include "ads/inspect/SlotInspector.h"

// Which state a slot reads as when several things are true of it at once.
TEST(SlotInspectorTest, StateGoesByShowingThenLoadingQueuedHiddenReady) {
    using S = SlotInspector::State;
    // The first three facts belong to the slot, while onScreen and hidden are passed beside it. A
    // hidden flag counts only while the slot holds something.
    struct Case {
        bool queued, loading, holds, onScreen, hidden;
        S state;
        const char* name;
    };
    const Case cases[] = {
        {false, false, false, false, false, S::Empty, "empty"},
        {true, false, false, false, false, S::Queued, "queued"},
        {true, true, false, false, false, S::Loading, "loading"},
        {false, false, true, false, false, S::Ready, "ready"},
        {false, false, true, false, true, S::Hidden, "hidden"},
        {false, true, true, false, true, S::Loading, "loading"},
        {false, false, true, true, false, S::Showing, "showing"},
        {false, true, false, true, false, S::Showing, "showing"},
        {false, false, false, false, true, S::Empty, "empty"},  // a hidden view since released
    };
    // The name is also the failure message, so it tells which row broke.
    for (const Case& c : cases) {
        SlotInspector::Slot slot;
        slot.queued = c.queued;
        slot.loading = c.loading;
        slot.holds = c.holds;
        const S state = SlotInspector::StateOf(slot, c.onScreen, c.hidden);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_STREQ(SlotInspector::StateName(state), c.name);
    }
}
