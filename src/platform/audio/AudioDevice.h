#pragma once

#include <string>

namespace eng {

// Where sounds are played: the desktop's sound card or, headless, nowhere. Clips are
// known by name and loaded (or synthesised) on first use. A voice is one playing clip;
// looping voices play until stopped, and their volume may change while they play.
// Used from the main thread only.
class AudioDevice {
public:
    using VoiceId = int;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioDevice() = default;

    // --- Clips -------------------------------------------------------------------------
    // Loads (or synthesises) the clip; false when no clip of that name exists.
    virtual bool LoadClip(const std::string& clip) = 0;
    // Length in seconds, loading the clip if needed; 0 for an unknown clip.
    virtual float ClipLength(const std::string& clip) = 0;

    // --- Voices ------------------------------------------------------------------------
    // Starts the clip; kNoVoice when the clip is unknown.
    virtual VoiceId Play(const std::string& clip, float volume, bool loop) = 0;
    // Plays the clip once beside everything else playing (clicks overlap each other).
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
};

}  // namespace eng
