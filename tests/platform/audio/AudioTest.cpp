/*
 * Tests sound from the samples up: synthesized clips, the mixer that sums voices into frames, the
 * silent and SDL devices, and the AudioSource component that plays through its world's device. The
 * checks read computed samples or the state of voices, so nobody has to listen. The SDL tests
 * choose a driver through SDL_AUDIODRIVER, which has to be set before the device is constructed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace eng;

TEST(ClipSynth, MakesTheMusicLoopAndTheClickAtAnyRate) {
    for (int rate : {22050, 44100, 48000}) {
        for (const char* name : {"music", "click"}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(rate));
            const auto clip = ClipSynth::Make(name, rate);
            ASSERT_TRUE(clip.has_value());
            // A clip holds whole samples, so its length may miss the nominal one by up to one
            // sample, 1/rate seconds.
            EXPECT_NEAR(clip->length(), *ClipSynth::LengthOf(name), 1.0f / rate);
            float peak = 0.0f;
            for (float s : clip->samples)
                peak = std::fmax(peak, std::fabs(s));
            EXPECT_GT(peak, 0.05f) << "audible";
            EXPECT_LE(peak, 1.0f) << "never clips";
        }
    }
    const auto music = ClipSynth::Make("music", 44100);
    // The loop point is silent on both sides, so looping makes no click.
    EXPECT_LT(std::fabs(music->samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(music->samples.back()), 1e-2f);
    EXPECT_FALSE(ClipSynth::Make("nothing", 44100).has_value());
    EXPECT_FALSE(ClipSynth::LengthOf("nothing").has_value());
}

TEST(VoiceMixer, OneShotsOverlapLoopsWrapAndVolumesApplyWhilePlaying) {
    VoiceMixer mixer;
    mixer.AddClip("tick", AudioClip{10, {0.5f, 0.5f, 0.5f}});
    mixer.AddClip("hum", AudioClip{10, {0.1f, 0.2f}});
    const auto a = mixer.Start("tick", 1.0f, false);
    const auto b = mixer.Start("tick", 0.5f, false);
    const auto hum = mixer.Start("hum", 1.0f, true);
    // An unknown clip gives 0 instead of a voice.
    EXPECT_EQ(mixer.Start("missing", 1.0f, false), 0);

    // Four frames of two interleaved channels: frame n is at out[2n] and out[2n + 1].
    std::vector<float> out(4 * 2);
    mixer.Mix(out.data(), 4, 2);
    // Frame 0: 0.5 + 0.25 + 0.1 in both channels; the clicks end after frame 2.
    EXPECT_FLOAT_EQ(out[0], 0.85f);
    EXPECT_FLOAT_EQ(out[1], 0.85f);
    // Frame 1: 0.5 + 0.25 + 0.2. By frame 3, at out[6], both ticks are over and only the wrapped
    // hum's 0.2 is left.
    EXPECT_FLOAT_EQ(out[2], 0.95f);
    EXPECT_FLOAT_EQ(out[6], 0.2f);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(hum));

    mixer.SetVolume(hum, 0.5f);
    std::vector<float> mono(2);
    mixer.Mix(mono.data(), 2, 1);
    // Four frames took the two-sample hum round twice, so it begins again at 0.1, now halved to
    // 0.05, then 0.2 halved to 0.1.
    EXPECT_FLOAT_EQ(mono[0], 0.05f);
    EXPECT_FLOAT_EQ(mono[1], 0.1f);

    mixer.Stop(hum);
    // The finished ticks no longer count as voices either.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(VoiceMixer, TheSumIsClippedToFullScale) {
    VoiceMixer mixer;
    mixer.AddClip("loud", AudioClip{10, {0.9f}});
    mixer.Start("loud", 1.0f, false);
    mixer.Start("loud", 1.0f, false);
    float out = 0.0f;
    mixer.Mix(&out, 1, 1);
    // 0.9 + 0.9 makes 1.8, which is held at 1.0.
    EXPECT_FLOAT_EQ(out, 1.0f);
}

TEST(SilentAudioDevice, KeepsClipLengthsVoicesAndVolumes) {
    SilentAudioDevice audio;
    EXPECT_FLOAT_EQ(audio.ClipLength("click"), ClipSynth::kClickSeconds);
    EXPECT_EQ(audio.ClipLength("unknown"), 0.0f);
    EXPECT_EQ(audio.Play("unknown", 1.0f, false), AudioDevice::kNoVoice);

    const auto v = audio.Play("music", 0.6f, true);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.SetVolume(v, 0.3f);
    EXPECT_FLOAT_EQ(audio.VolumeOf(v), 0.3f);
    audio.PlayOneShot("click", 0.8f);
    audio.PlayOneShot("click", 0.8f);
    // Counts starts by clip name, so two overlapping clicks are two plays.
    EXPECT_EQ(audio.PlayCount("click"), 2);
    EXPECT_TRUE(audio.IsPlaying(v)) << "one-shots leave the music alone";
    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
}

TEST(AudioSource, PlaysThroughTheWorldsDeviceAndStopsWhenHidden) {
    SilentAudioDevice audio;
    Services services;
    services.audio = &audio;
    World world(services);
    // Created dormant so that clip, loop and volume are set before activation triggers
    // playOnAwake.
    GameObject* o = world.CreateDormant("Speaker", nullptr);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = "music";
    source->loop = true;
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "volume is clamped to full";
    world.Activate(o);  // playOnAwake
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->clipLength(), ClipSynth::kMusicSeconds);

    source->SetVolume(0.25f);
    // The new volume reaches the voice that is already sounding, not just the next one.
    EXPECT_FLOAT_EQ(audio.VolumeOf(audio.played()[0].voice), 0.25f);
    source->Play();  // restarts: the old voice stops
    // The stopped voice keeps its place at index 0 of played(), so it can still be asked about
    // after the restart.
    EXPECT_FALSE(audio.IsPlaying(audio.played()[0].voice));
    EXPECT_TRUE(source->isPlaying());

    o->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, WithoutADeviceEveryCallIsHarmless) {
    // No services are passed, so there is no audio device.
    World world;
    GameObject* o = world.CreateObject("Speaker");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = "click";
    source->Play();
    source->PlayOneShot("click");
    source->SetVolume(0.5f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clipLength(), 0.0f);
    // The source keeps its own volume, even with no voice to apply it to.
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
}

TEST(SdlAudioDevice, WithoutASoundDeviceItSaysSoOnceAndPlaysSilently) {
    // SDL knows no driver of this name, so opening the device fails on any machine.
    setenv("SDL_AUDIODRIVER", "dealer-no-such-driver", 1);
    // The log is shared with the rest of the process; cleared, it holds just what this device
    // writes.
    Log::ClearLines();
    {
        SdlAudioDevice audio;
        EXPECT_FALSE(audio.isOpen());
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_FLOAT_EQ(audio.ClipLength("click"), ClipSynth::kClickSeconds);
        // A device that failed to open still hands out voices and tracks them until they are
        // stopped.
        const auto v = audio.Play("music", 1.0f, true);
        EXPECT_TRUE(audio.IsPlaying(v));
        audio.Stop(v);
        EXPECT_FALSE(audio.IsPlaying(v));
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioDevice, OnAnOpenDeviceLoopsPlayUntilStopped) {
    // SDL's dummy driver accepts audio without any hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudioDevice audio;
        if (!audio.isOpen())
            GTEST_SKIP() << "this SDL has no dummy audio driver";
        EXPECT_NEAR(audio.ClipLength("click"), ClipSynth::kClickSeconds, 1e-3f);
        // Looped, so the voice cannot run out on its own before IsPlaying is asked.
        const auto v = audio.Play("music", 0.5f, true);
        EXPECT_TRUE(audio.IsPlaying(v));
        audio.SetVolume(v, 0.2f);
        audio.PlayOneShot("click", 1.0f);
        audio.Stop(v);
        EXPECT_FALSE(audio.IsPlaying(v));
        EXPECT_EQ(audio.Play("unknown", 1.0f, false), AudioDevice::kNoVoice);
    }
    unsetenv("SDL_AUDIODRIVER");
}
