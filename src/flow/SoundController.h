#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class AudioSource;

// Background music for the whole run and the click of every button. The first controller
// survives scene loads; a later copy removes itself. Each click dips the music and, when
// the click has finished (in game time), moves it a tenth of the way back.
class SoundController : public eng::Component {
public:
    static SoundController* Instance;

    eng::Ref<AudioSource> bgMusicSource;
    eng::Ref<AudioSource> buttonSoundSource;

    void Awake() override;
    void OnDestroy() override;
    void PlayBgMusic();
    void PlayButtonSound();

    static void Reflect(eng::TypeBuilder<SoundController>& t);

private:
    void RestoreBgVolume();
    float originalBgVolume = 1.0f;
};
