#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/ButtonSoundPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {
class World;
}

// Background music for the whole run and the click of every button. The first controller
// survives scene loads; a later copy removes itself. Each click dips the music and, when
// the click has finished (in game time), moves it a tenth of the way back.
class SoundController : public eng::ButtonSoundPlayer {
public:
    static SoundController* Instance;

    eng::Ref<eng::AudioSource> bgMusicSource;
    eng::Ref<eng::AudioSource> buttonSoundSource;

    void Awake() override;
    void OnDestroy() override;
    void PlayBgMusic();
    void PlayButtonSound() override;

    // The click of a screen's button: through the controller found in the loaded scenes,
    // or a log line when there is none (a screen started on its own, in a test).
    static void PlayClickIn(eng::World& world);

    static void Reflect(eng::TypeBuilder<SoundController>& t);

private:
    void RestoreBgVolume();
    float originalBgVolume = 1.0f;
    // Only the latest click's restore is kept: a restore still pending from an earlier click
    // would otherwise run after the later one and lift the music above the partial restore.
    eng::TaskHandle pendingRestore_;
};
