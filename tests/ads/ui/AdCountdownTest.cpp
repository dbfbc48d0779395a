// The count-down panel on its own: whole real seconds, the text, hiding before the call, and
// a fresh count at each show.
#include <gtest/gtest.h>

#include <string>

#include "ads/ui/AdCountdown.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"

namespace {

// Each test gets a world of its own, and Make must run before anything else because the pointers
// start as null.
class AdCountdownTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    eng::World world;
    eng::GameObject* panel = nullptr;
    AdCountdown* countdown = nullptr;
    eng::Label* text = nullptr;
    int ended = 0;
    // Starts as true, so that false proves the callback ran and found the panel already hidden.
    bool shownAtTheCall = true;

    // A hidden panel of `seconds`, as a scene holds it.
    void Make(int seconds) {
        panel = world.CreateObject("RewardAdsCounter");
        // Hidden before the component is added, so the count starts when a test shows the panel,
        // after its seconds and label are set.
        panel->SetActive(false);
        text = panel->AddComponent<eng::Label>();
        countdown = panel->AddComponent<AdCountdown>();
        countdown->seconds = seconds;
        countdown->label = text;
        countdown->onCountEnded.Add([this] {
            ++ended;
            shownAtTheCall = panel->activeSelf();
        });
    }
    void RunFor(double seconds) {
        const double end = world.clock().realTime + seconds;
        // The small tolerance keeps rounding in the summed frame times from adding an extra frame.
        while (world.clock().realTime + 1e-9 < end)
            world.Step(kFrame);
    }
};

}  // namespace

TEST_F(AdCountdownTest, CountsWholeRealSecondsThenHidesAndCallsOnce) {
    Make(3);
    // With the time scale at zero, only a count based on real time can advance.
    world.SetTimeScale(0.0f);
    panel->SetActive(true);
    EXPECT_EQ(text->text, "Ad in 3");
    RunFor(1.05);
    EXPECT_EQ(text->text, "Ad in 2");
    RunFor(1.0);
    EXPECT_EQ(text->text, "Ad in 1");
    EXPECT_EQ(countdown->secondsLeft(), 1);
    // The waits add up to 2.95 s here and to 3.05 s after the next one, enclosing the end of the
    // count.
    RunFor(0.9);
    EXPECT_EQ(ended, 0);
    RunFor(0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(shownAtTheCall) << "hidden before the call";
    EXPECT_FALSE(panel->activeSelf());
    RunFor(5.0);
    EXPECT_EQ(ended, 1);
}

TEST_F(AdCountdownTest, HiddenBeforeTheEndItCallsNothingAndCountsAfreshWhenShownAgain) {
    Make(2);
    countdown->textPrefix = "Reward ad in ";
    panel->SetActive(true);
    RunFor(1.5);
    EXPECT_EQ(text->text, "Reward ad in 1");
    // Hidden with about half a second left. The three seconds that follow would end a count that
    // went on running while hidden.
    panel->SetActive(false);
    RunFor(3.0);
    EXPECT_EQ(ended, 0);
    panel->SetActive(true);
    // A resumed count would still read 1; the full 2 shows that it began again.
    EXPECT_EQ(text->text, "Reward ad in 2");
    RunFor(2.0);
    EXPECT_EQ(ended, 1);
}

TEST_F(AdCountdownTest, ACountOfNothingEndsOnTheNextFrameAndAMissingLabelIsSkipped) {
    Make(0);
    countdown->label = nullptr;
    panel->SetActive(true);
    // Even a count of zero waits for a frame, so the code that shows the panel never sees it
    // vanish inside its own call.
    EXPECT_TRUE(panel->activeSelf()) << "not hidden inside the show";
    EXPECT_EQ(ended, 0);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(panel->activeSelf());
}
