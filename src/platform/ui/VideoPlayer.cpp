/*
 * Advances a playback position by real frame time and maps it to a clip frame, wrapping or
 * stopping once the clip's length is used up.
 */
#include "platform/ui/VideoPlayer.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/AnimationClip.h"

namespace eng {

void VideoPlayer::Play() {
    time_ = 0.0;
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
}

const AnimationClip* VideoPlayer::Clip() const {
    return clip.empty() ? nullptr : AnimationClip::Get(clip);
}

int VideoPlayer::frame() const {
    const AnimationClip* c = Clip();
    return c ? c->FrameAt(time_) : -1;
}

void VideoPlayer::Update() {
    if (!playing_)
        return;
    const AnimationClip* c = Clip();
    const double length = c ? c->length() : 0.0;
    time_ += world().clock().realDeltaTime;
    if (time_ + Clock::kEpsilon < length)
        return;
    // The length test keeps fmod from a zero divisor, which would give NaN; 2.1 s into a 2 s loop
    // carries on at 0.1.
    if (isLooping && length > 0.0)
        time_ = std::fmod(time_, length);
    else {
        time_ = length;
        playing_ = false;
    }
}

}  // namespace eng
