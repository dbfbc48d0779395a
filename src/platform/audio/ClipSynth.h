#pragma once

#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace eng {

// The game's sounds, made from sine tones so that no sound files are needed:
//   "music"  a gentle loop of a few seconds (soft chords over a bass line)
//   "click"  a short, soft button click
class ClipSynth {
public:
    // The clip with this name at the given sample rate, or nothing for an unknown name.
    static std::optional<AudioClip> Make(const std::string& name, int sampleRate);
    // Its length in seconds without making it (the same at every sample rate).
    static std::optional<float> LengthOf(const std::string& name);

    static constexpr float kMusicSeconds = 8.0f;
    static constexpr float kClickSeconds = 0.12f;
};

}  // namespace eng
