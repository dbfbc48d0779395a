/*
 * Hides the tip at start if it is already marked done; closing it stores that mark and hides it at
 * once.
 */
#include "flow/WelcomeTip.h"

#include "game/SaveSystem.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/TypeRegistry.h"

void WelcomeTip::Start() {
    if (SaveSystem::WelcomeTipDone())
        gameObject().SetActive(false);
}

void WelcomeTip::Close() {
    SaveSystem::SetWelcomeTipDone();
    gameObject().SetActive(false);
}

void WelcomeTip::Reflect(eng::TypeBuilder<WelcomeTip>& t) {
    t.Method("Close", &WelcomeTip::Close);
}
