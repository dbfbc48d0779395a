#pragma once

#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// A sound emitter on an object: a clip, a volume and whether it loops. It plays through the
// world's audio device (services().audio); without a device every call does nothing and
// the clip length reads 0. The voice stops when the source is hidden or removed.
class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = true;

    // --- Playing -----------------------------------------------------------------------
    // Starts the source's clip from the beginning (a playing voice is restarted).
    void Play();
    // Plays `oneShotClip` once at the source's volume, beside whatever is playing.
    void PlayOneShot(const std::string& oneShotClip);
    void Stop();
    bool isPlaying() const;

    // --- Volume (0 to 1), applied at once to the playing voice ---------------------------
    float volume() const { return volume_; }
    void SetVolume(float volume);

    // Length of the source's clip in seconds.
    float clipLength() const;

    void Awake() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    AudioDevice* device() const;

    float volume_ = 1.0f;
    AudioDevice::VoiceId voice_ = AudioDevice::kNoVoice;
};

}  // namespace eng
