/*
 * Runs a one-shot real-time timer from Start to Done.
 */
#include "ads/ui/AdsLoadingScreen.h"

#include "ads/events/AdEventHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void AdsLoadingScreen::Start() {
    InvokeRealtime([this] { Done(); }, seconds);
}

void AdsLoadingScreen::Done() {
    // Comes before the destroy, so the handlers run while this object still exists.
    AdEventHooks::DestroyAdsLoadingUI();
    world().Destroy(&gameObject());
}

void AdsLoadingScreen::Reflect(eng::TypeBuilder<AdsLoadingScreen>& t) {
    t.Field("seconds", &AdsLoadingScreen::seconds);
}
