#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// A short moving clip: the frames of an animated picture (a GIF under the data folder's
// resources) with how long each stays on screen. Clips are read once and kept for the run
// of the program; they never change.
class AnimationClip {
public:
    ~AnimationClip();
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    // The clip at `path` ("Cross Promotions/Clips/x.gif"), read on first use; null (logged
    // once, with the file and the reason) when it cannot be read or has no frames.
    static const AnimationClip* Get(const std::string& path);

    int frameCount() const { return static_cast<int>(seconds_.size()); }
    // The whole clip, seconds.
    double length() const { return length_; }
    // The frame on screen `time` seconds into the clip (the last one at or past its end).
    int FrameAt(double time) const;
    SDL_Surface* Frame(int index) const;
    int width() const;
    int height() const;

private:
    struct Decoded;  // the picture library's frames
    explicit AnimationClip(std::unique_ptr<Decoded> decoded);
    std::unique_ptr<Decoded> decoded_;
    std::vector<double> seconds_;  // each frame's time on screen
    double length_ = 0.0;
};

}  // namespace eng
