/*
 * Keeps one music and click player alive across scenes and lowers the music briefly under each
 * click. Awake settles which controller stays and records the music's starting volume, the base
 * for every later dip. PlayButtonSound dips the music and schedules RestoreBgVolume for when the
 * click ends. PlayClickIn lets screens play the click without holding a reference.
 */
#include "flow/SoundController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

SoundController* SoundController::Instance = nullptr;

void SoundController::Awake() {
    // A second copy leaves before touching Instance or starting its music, and OnDestroy clears
    // the pointer only for its owner.
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
    // Must be read before any click dips the music, or the lowered level would become the base.
    if (bgMusicSource)
        originalBgVolume = bgMusicSource->volume();
    PlayBgMusic();
}

void SoundController::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void SoundController::PlayBgMusic() {
    if (bgMusicSource)
        bgMusicSource->Play();
}

void SoundController::PlayButtonSound() {
    float clickLength = 0.0f;
    if (buttonSoundSource) {
        buttonSoundSource->PlayOneShot(buttonSoundSource->clip);
        clickLength = buttonSoundSource->clipLength();
    }
    const float o = originalBgVolume;
    // Worked from the original volume, not the current one, so quick clicks don't add up. With o =
    // 1 the target is 0.5 and a tenth of the way there gives 0.95; with o = 0.4 it gives 0.368.
    if (bgMusicSource)
        bgMusicSource->SetVolume(o + (o * (o * 0.5f) - o) * 0.1f);
    CancelInvoke(pendingRestore_);
    pendingRestore_ = Invoke([this] { RestoreBgVolume(); }, clickLength);
}

void SoundController::RestoreBgVolume() {
    pendingRestore_ = {};
    if (!bgMusicSource)
        return;
    const float o = originalBgVolume;
    const float v = bgMusicSource->volume();
    // From 0.95 with an original of 1, this gives 0.955. The music stays there until another click
    // sets it again.
    bgMusicSource->SetVolume(v + (o - v) * 0.1f);
}

void SoundController::PlayClickIn(eng::World& world) {
    if (SoundController* sound = world.FindObjectOfType<SoundController>()) {
        sound->PlayButtonSound();
        return;
    }
    eng::Log::Warning("No sound controller in the scene: button sound not played");
}

void SoundController::Reflect(eng::TypeBuilder<SoundController>& t) {
    t.Field("bgMusicSource", &SoundController::bgMusicSource)
        .Field("buttonSoundSource", &SoundController::buttonSoundSource)
        .Method("PlayBgMusic", &SoundController::PlayBgMusic)
        .Method("PlayButtonSound", &SoundController::PlayButtonSound);
}
