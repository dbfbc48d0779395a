#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

// Adds up the playing voices into an output buffer, for a real sound device. Not
// thread-safe: the device locks around every call (its callback runs on the audio thread).
class VoiceMixer {
public:
    using VoiceId = int;

    void AddClip(const std::string& name, AudioClip clip);
    const AudioClip* Clip(const std::string& name) const;

    // A new voice of a known clip (0 for an unknown one).
    VoiceId Start(const std::string& clip, float volume, bool loop);
    void SetVolume(VoiceId voice, float volume);
    bool IsPlaying(VoiceId voice) const;
    void Stop(VoiceId voice);
    void StopAll();
    size_t VoiceCount() const { return voices_.size(); }

    // Writes `frames` frames of `channels` interleaved samples (the mono mix in every
    // channel), clipped to [-1, 1]. Voices that reach their end are dropped; loops wrap.
    void Mix(float* out, int frames, int channels);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
    };
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
};

}  // namespace eng
