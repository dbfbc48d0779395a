/*
 * Joins two threads through one mixer: the main thread loads clips and starts, changes and stops
 * voices, while SDL's audio thread calls Callback to pull mixed samples. Each main-thread use of
 * the mixer is made under Lock, so the callback never sees a half-made change. When opening fails,
 * device_ stays 0 and calls go to the silent device instead.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"

namespace eng {

// SDL holds the same device lock while it runs the callback, so a live Lock keeps Callback from
// running. Releasing in the destructor covers the early returns in LoadClip.
class SdlAudioDevice::Lock {
public:
    explicit Lock(unsigned int device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    unsigned int device_;
};

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                     "), playing silently");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Rate and channel count may differ from the request, but a format change is not allowed, so
    // SDL converts if it must and Callback can treat the stream as floats.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("Audio: no sound device could be opened (") + SDL_GetError() +
                     "), playing silently");
        return;
    }
    // A newly opened device is paused, so these values are in place before the first callback
    // reads channels_.
    sampleRate_ = have.freq;
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing ends the callbacks while mixer_ still exists; members are destroyed only after this
    // body.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // With two channels a frame is 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * device->channels_);
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames, device->channels_);
}

bool SdlAudioDevice::LoadClip(const std::string& clip) {
    if (!isOpen())
        return silent_.LoadClip(clip);
    Lock lock(device_);
    if (mixer_.Clip(clip))
        return true;
    auto made = ClipSynth::Make(clip, sampleRate_);
    if (!made)
        return false;
    mixer_.AddClip(clip, std::move(*made));
    return true;
}

float SdlAudioDevice::ClipLength(const std::string& clip) {
    if (!isOpen())
        return silent_.ClipLength(clip);
    if (!LoadClip(clip))
        return 0.0f;
    Lock lock(device_);
    // The pointer is not null: LoadClip has just succeeded and the mixer never removes a clip.
    return mixer_.Clip(clip)->length();
}

AudioDevice::VoiceId SdlAudioDevice::Play(const std::string& clip, float volume, bool loop) {
    if (!isOpen())
        return silent_.Play(clip, volume, loop);
    if (!LoadClip(clip))
        return kNoVoice;
    Lock lock(device_);
    return mixer_.Start(clip, volume, loop);
}

void SdlAudioDevice::PlayOneShot(const std::string& clip, float volume) {
    if (!isOpen()) {
        silent_.PlayOneShot(clip, volume);
        return;
    }
    if (!LoadClip(clip))
        return;
    Lock lock(device_);
    mixer_.Start(clip, volume, false);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (!isOpen()) {
        silent_.SetVolume(voice, volume);
        return;
    }
    Lock lock(device_);
    mixer_.SetVolume(voice, volume);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    if (!isOpen())
        return silent_.IsPlaying(voice);
    Lock lock(device_);
    return mixer_.IsPlaying(voice);
}

void SdlAudioDevice::Stop(VoiceId voice) {
    if (!isOpen()) {
        silent_.Stop(voice);
        return;
    }
    Lock lock(device_);
    mixer_.Stop(voice);
}

void SdlAudioDevice::StopAll() {
    if (!isOpen()) {
        silent_.StopAll();
        return;
    }
    Lock lock(device_);
    mixer_.StopAll();
}

}  // namespace eng
