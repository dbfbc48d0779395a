#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {

// The device of headless runs (and of a desktop without sound): it keeps clip lengths,
// voices, their volumes and play state exactly as a real device would, but makes no sound.
// No time passes for it, so a voice plays until it is stopped. It records what was started
// so tests can read it back.
class SilentAudioDevice : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        bool oneShot = false;
        VoiceId voice = kNoVoice;  // kNoVoice for one-shots
    };

    bool LoadClip(const std::string& clip) override;
    float ClipLength(const std::string& clip) override;

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void PlayOneShot(const std::string& clip, float volume) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void Stop(VoiceId voice) override;
    void StopAll() override;

    // --- For tests ----------------------------------------------------------------------
    const std::vector<Played>& played() const { return played_; }
    // Volume of the voice (its last value, also after it stopped); 0 for an unknown voice.
    float VolumeOf(VoiceId voice) const;
    // How many times the clip was started (looping, once or one-shot).
    int PlayCount(const std::string& clip) const;

private:
    struct Voice {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        bool playing = false;
    };
    std::map<std::string, float> lengths_;
    std::map<VoiceId, Voice> voices_;
    std::vector<Played> played_;
    VoiceId nextVoice_ = 1;
};

}  // namespace eng
