/*
 * Imitates playback with bookkeeping alone: clip lengths come from ClipSynth without making
 * samples, voices live in a map by id, and played_ keeps a history of starts. Unknown clips are
 * refused before anything is recorded, so PlayCount counts just the starts that succeeded.
 */
#include "platform/audio/SilentAudioDevice.h"

#include "platform/audio/ClipSynth.h"

namespace eng {

bool SilentAudioDevice::LoadClip(const std::string& clip) {
    if (lengths_.count(clip))
        return true;
    const auto length = ClipSynth::LengthOf(clip);
    if (!length)
        return false;
    lengths_[clip] = *length;
    return true;
}

float SilentAudioDevice::ClipLength(const std::string& clip) {
    return LoadClip(clip) ? lengths_[clip] : 0.0f;
}

AudioDevice::VoiceId SilentAudioDevice::Play(const std::string& clip, float volume, bool loop) {
    if (!LoadClip(clip))
        return kNoVoice;
    // Ids start at 1, which keeps them apart from kNoVoice.
    const VoiceId id = nextVoice_++;
    voices_[id] = {clip, volume, loop, true};
    played_.push_back({clip, volume, loop, false, id});
    return id;
}

void SilentAudioDevice::PlayOneShot(const std::string& clip, float volume) {
    if (!LoadClip(clip))
        return;
    // No voice is made, so Stop and StopAll have no effect on a one-shot.
    played_.push_back({clip, volume, false, true, kNoVoice});
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = volume;
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    // The entry is marked, not erased, so VolumeOf still finds the volume of a stopped voice.
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.playing = false;
}

void SilentAudioDevice::StopAll() {
    for (auto& [id, v] : voices_)
        v.playing = false;
}

float SilentAudioDevice::VolumeOf(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

int SilentAudioDevice::PlayCount(const std::string& clip) const {
    int n = 0;
    for (const Played& p : played_)
        n += p.clip == clip ? 1 : 0;
    return n;
}

}  // namespace eng
