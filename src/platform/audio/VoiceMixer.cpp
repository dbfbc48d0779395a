/*
 * Keeps clips by name and the playing voices in a list; Mix advances each voice through its clip
 * and sums it into the buffer. Presence in the list is what counts as playing, so finished and
 * stopped voices are erased.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>

namespace eng {

void VoiceMixer::AddClip(const std::string& name, AudioClip clip) {
    // Voices share ownership of their clip, so replacing a name leaves those already playing on
    // the old samples.
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

const AudioClip* VoiceMixer::Clip(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

VoiceMixer::VoiceId VoiceMixer::Start(const std::string& clip, float volume, bool loop) {
    const auto it = clips_.find(clip);
    // An empty clip is refused because a looping voice would wrap to position 0 in Mix and read
    // past the end.
    if (it == clips_.end() || it->second->samples.empty())
        return 0;
    const VoiceId id = nextVoice_++;
    voices_.push_back({id, it->second, 0, volume, loop});
    return id;
}

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_) {
        if (v.id == voice)
            v.volume = volume;
    }
}

bool VoiceMixer::IsPlaying(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::StopAll() {
    voices_.clear();
}

void VoiceMixer::Mix(float* out, int frames, int channels) {
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        for (int f = 0; f < frames; ++f) {
            // The wrap comes before the read: a looping clip of 3 samples over 5 frames gives
            // samples 0, 1, 2, 0, 1.
            if (v.position >= s.size()) {
                if (!v.loop)
                    break;
                v.position = 0;
            }
            const float sample = s[v.position++] * v.volume;
            for (int c = 0; c < channels; ++c)
                out[static_cast<size_t>(f) * channels + c] += sample;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
    // Clamped only after the full sum, since voices can cancel: 0.8 + 0.7 - 0.6 is 0.9, but
    // clamping midway would give 0.4.
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
