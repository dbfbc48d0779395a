/*
 * Forwards playback to the world's audio device and remembers at most one voice, the one started
 * by the last Play. Stop, SetVolume and isPlaying act on that voice; a one-shot returns no id, so
 * it runs on beyond the source's control.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace eng {

AudioDevice* AudioSource::device() const {
    return world().services().audio;
}

void AudioSource::Awake() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    AudioDevice* d = device();
    if (!d)
        return;
    // The old voice is stopped first because its id is overwritten next; a looping voice would
    // otherwise play on with nothing here able to stop it.
    if (voice_ != AudioDevice::kNoVoice)
        d->Stop(voice_);
    voice_ = d->Play(clip, volume_, loop);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
    if (AudioDevice* d = device())
        d->PlayOneShot(oneShotClip, volume_);
}

void AudioSource::Stop() {
    AudioDevice* d = device();
    if (d && voice_ != AudioDevice::kNoVoice)
        d->Stop(voice_);
    voice_ = AudioDevice::kNoVoice;
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = device();
    return d && voice_ != AudioDevice::kNoVoice && d->IsPlaying(voice_);
}

void AudioSource::SetVolume(float volume) {
    // Stored even with no device or voice, so the next Play starts at this level; 1.5 becomes 1.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice* d = device();
    if (d && voice_ != AudioDevice::kNoVoice)
        d->SetVolume(voice_, volume_);
}

float AudioSource::clipLength() const {
    AudioDevice* d = device();
    return d ? d->ClipLength(clip) : 0.0f;
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace eng
