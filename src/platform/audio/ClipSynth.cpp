#include "platform/audio/ClipSynth.h"

#include <cmath>

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530718f;

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

int SampleCount(float seconds, int rate) {
    return static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
}

// Four bars of two seconds each (C, A minor, F, G); every chord fades in and out so the
// loop point and the chord changes make no clicks.
AudioClip Music(int rate) {
    AudioClip clip;
    clip.sampleRate = rate;
    clip.samples.resize(SampleCount(ClipSynth::kMusicSeconds, rate));
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const int bass[4] = {-33, -36, -40, -38};
    const float bar = ClipSynth::kMusicSeconds / 4.0f;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const int b = static_cast<int>(t / bar) % 4;
        const float inBar = t - static_cast<float>(b) * bar;
        const float envelope = std::sin(3.14159265f * inBar / bar);  // 0 at both ends of a bar
        float s = 0.0f;
        for (int n : chords[b])
            s += 0.10f * std::sin(kTwoPi * Note(n) * t);
        s += 0.14f * std::sin(kTwoPi * Note(bass[b]) * t);
        // A soft arpeggio note on every half beat.
        const float step = bar / 8.0f;
        const int k = static_cast<int>(inBar / step);
        const float inStep = inBar - static_cast<float>(k) * step;
        const float pluck = std::exp(-inStep * 9.0f) * std::sin(3.14159265f * inStep / step);
        s += 0.06f * pluck * std::sin(kTwoPi * Note(chords[b][k % 3] + 12) * t);
        clip.samples[i] = s * envelope;
    }
    return clip;
}

// A short tone that drops in pitch and dies away quickly.
AudioClip Click(int rate) {
    AudioClip clip;
    clip.sampleRate = rate;
    clip.samples.resize(SampleCount(ClipSynth::kClickSeconds, rate));
    float phase = 0.0f;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float freq = 1400.0f - 5000.0f * t;
        phase += kTwoPi * freq / static_cast<float>(rate);
        const float attack = std::fmin(1.0f, t / 0.004f);
        const float release = std::fmax(0.0f, 1.0f - t / ClipSynth::kClickSeconds);
        clip.samples[i] = 0.5f * attack * release * release * std::sin(phase);
    }
    return clip;
}

}  // namespace

std::optional<AudioClip> ClipSynth::Make(const std::string& name, int sampleRate) {
    if (sampleRate <= 0)
        return std::nullopt;
    if (name == "music")
        return Music(sampleRate);
    if (name == "click")
        return Click(sampleRate);
    return std::nullopt;
}

std::optional<float> ClipSynth::LengthOf(const std::string& name) {
    if (name == "music")
        return kMusicSeconds;
    if (name == "click")
        return kClickSeconds;
    return std::nullopt;
}

}  // namespace eng
