/*
 * Loads GIF clips and checks that their timing and size are known without decoding pixels, and
 * that decoded frames are shared out under one byte budget. Get returns a clip by path, Frame
 * decodes on demand, and DecodedBytes reports the total across clips.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ui/AnimationClip.h"

namespace {

const std::vector<std::string> kClips = {
    "Cross Promotions/Clips/car_wash_tycoon.gif", "Cross Promotions/Clips/highway_racer.gif",
    "Cross Promotions/Clips/parking_master.gif", "Cross Promotions/Clips/tow_truck_rescue.gif"};

TEST(AnimationClipTest, ARunThatNeverDrawsKeepsTheTimingAndNoPixels) {
    for (const std::string& path : kClips) {
        const eng::AnimationClip* clip = eng::AnimationClip::Get(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->frameCount(), 1) << path;
        EXPECT_GT(clip->length(), 0.0) << path;
        EXPECT_GT(clip->width(), 0) << path;
    }
    // The total is static, so this holds as long as no earlier code in the process has asked for a
    // frame.
    EXPECT_EQ(eng::AnimationClip::DecodedBytes(), 0u);
}

TEST(AnimationClipTest, DrawnClipsStayWithinTheBudgetAndComeBackWhenDrawnAgain) {
    std::vector<const eng::AnimationClip*> clips;
    for (const std::string& path : kClips)
        clips.push_back(eng::AnimationClip::Get(path));
    for (const eng::AnimationClip* clip : clips) {
        ASSERT_NE(clip, nullptr);
        for (int i = 0; i < clip->frameCount(); ++i) {
            const SDL_Surface* frame = clip->Frame(i);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->w, clip->width());
        }
        EXPECT_GT(eng::AnimationClip::DecodedBytes(), 0u);
        // Checked after each clip is drawn in full, when the total is most likely to have outgrown
        // the budget.
        EXPECT_LE(eng::AnimationClip::DecodedBytes(), eng::AnimationClip::kDecodedBudget);
    }
    // The first one's pixels were let go for the others; drawn again, it decodes again.
    const SDL_Surface* again = clips.front()->Frame(clips.front()->frameCount() - 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->h, clips.front()->height());
    // Valid indexes run from 0 to frameCount() - 1; one past the end and -1 both give null.
    EXPECT_EQ(clips.front()->Frame(clips.front()->frameCount()), nullptr);
    EXPECT_EQ(clips.front()->Frame(-1), nullptr);
}

}  // namespace
