#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace eng {

class AnimationClip;

// Plays a clip (see AnimationClip) in its rectangle, in real time, so a paused game's
// promotion still moves. Play starts the clip from its beginning; a clip that is not looping
// is no longer playing once its last frame has had its time. A clip that cannot be read
// plays for no time at all.
class VideoPlayer : public Widget {
public:
    VideoPlayer() { raycastTarget = false; }

    std::string clip;  // resource path of the clip
    bool isLooping = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds since Play, within the clip.
    double time() const { return time_; }
    // The clip being played (null when it cannot be read) and the frame on screen.
    const AnimationClip* Clip() const;
    int frame() const;

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    double time_ = 0.0;
};

}  // namespace eng
