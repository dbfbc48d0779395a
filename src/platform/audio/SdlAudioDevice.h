#pragma once

#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace eng {

// Sound through SDL: opens the default output device and mixes the voices in its callback.
// Clips are synthesised at the device's rate (ClipSynth). When no device can be opened it
// says so in one log line and from then on behaves exactly like the silent device.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Whether a sound device is open (false: silent).
    bool isOpen() const { return device_ != 0; }

    bool LoadClip(const std::string& clip) override;
    float ClipLength(const std::string& clip) override;

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void PlayOneShot(const std::string& clip, float volume) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void Stop(VoiceId voice) override;
    void StopAll() override;

private:
    static void Callback(void* self, unsigned char* stream, int bytes);
    // Holds the audio thread off while the mixer changes.
    class Lock;

    unsigned int device_ = 0;  // SDL_AudioDeviceID
    bool subsystem_ = false;
    int sampleRate_ = 44100;
    int channels_ = 2;
    VoiceMixer mixer_;
    SilentAudioDevice silent_;
};

}  // namespace eng
