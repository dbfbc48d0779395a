#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// A short moving clip: the frames of an animated picture (a GIF under the data folder's
// resources) with how long each stays on screen. A clip's timing is read once (from the
// GIF's blocks, without decoding it) and kept for the run of the program; its decoded pixels only
// while they are drawn: the decoded frames of all clips together stay within kDecodedBudget, the
// least recently drawn clip letting go of its frames first (they are decoded again when next
// drawn). A run that never draws (a headless one) keeps no pixels at all.
class AnimationClip {
public:
    ~AnimationClip();
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    static constexpr std::size_t kDecodedBudget = 16u << 20;

    // The clip at `path` ("Cross Promotions/Clips/x.gif"), read on first use; null (logged
    // once, with the file and the reason) when it cannot be read or has no frames.
    static const AnimationClip* Get(const std::string& path);
    // The decoded pixels of every clip, in bytes.
    static std::size_t DecodedBytes();

    int frameCount() const { return static_cast<int>(seconds_.size()); }
    // The whole clip, seconds.
    double length() const { return length_; }
    // The frame on screen `time` seconds into the clip (the last one at or past its end).
    int FrameAt(double time) const;
    // The frame's pixels, decoded if they are not held; null when the index is out of range or
    // the file cannot be decoded again. Valid until another clip's frame is asked for.
    SDL_Surface* Frame(int index) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Decoded;  // the picture library's frames
    AnimationClip(std::string file, const std::vector<int>& delays, int width, int height);
    bool Decode() const;
    void Release() const;
    static void KeepWithinBudget(const AnimationClip* drawing);

    std::string file_;
    std::vector<double> seconds_;  // each frame's time on screen
    double length_ = 0.0;
    int width_ = 0, height_ = 0;
    mutable std::unique_ptr<Decoded> decoded_;
    mutable std::size_t decodedBytes_ = 0;
    mutable std::uint64_t lastDrawn_ = 0;
};

}  // namespace eng
