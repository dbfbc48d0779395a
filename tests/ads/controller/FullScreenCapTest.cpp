#include <gtest/gtest.h>

#include "ads/controller/FullScreenCap.h"

// The cap's counting, case by case: after one show closed at 100 s, with `shown` shows so far.
TEST(FullScreenCap, CountsTheIntervalFromTheLastCloseAndTheShowsOfTheSession) {
    struct Case {
        FullScreenCap::Limits limits;
        int shown;
        double now;
        bool capped;
    };
    const Case cases[] = {
        {{0, 0}, 50, 100.5, false},   // both absent or 0: no cap
        {{60, 0}, 1, 159.9, true},    // within the interval
        {{60, 0}, 1, 160.0, false},   // a full interval after the close
        {{-5, -1}, 9, 100.1, false},  // nonsense limits are no limits
        {{0, 3}, 2, 100.1, false},    // below the count
        {{0, 3}, 3, 10000, true},     // the count reached, however late
        {{60, 3}, 3, 10000, true},
    };
    for (const Case& c : cases) {
        FullScreenCap cap;
        for (int i = 0; i < c.shown; ++i)
            cap.NoteShown();
        cap.NoteClosed(100.0);
        EXPECT_EQ(!cap.Check(c.limits, c.now).empty(), c.capped)
            << c.limits.minIntervalSeconds << " s, " << c.limits.maxPerSession << " per session, "
            << c.shown << " shown, at " << c.now;
    }
}

TEST(FullScreenCap, NothingClosedYetIsNoIntervalAndTheLastCappedIsKept) {
    FullScreenCap cap;
    EXPECT_TRUE(cap.Check({60, 0}, 5.0).empty()) << "the first full-screen ad of the run";
    cap.NoteClosed(10.0);
    EXPECT_EQ(cap.Check({60, 0}, 20.0), "min interval 60.0 s: 10.0 s since the last close");
    EXPECT_TRUE(cap.Check({60, 0}, 80.0).empty());
    EXPECT_EQ(cap.lastCapped(), "min interval 60.0 s: 10.0 s since the last close");
    EXPECT_EQ(cap.Describe({60, 0}, 80.0),
              "cap: min interval 60.0 s (last close 70.0 s ago) | max per session off (0 shown) "
              "| last capped: min interval 60.0 s: 10.0 s since the last close");
}
