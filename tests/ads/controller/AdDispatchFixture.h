#pragma once

#include <string>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The real boot run until the first load flow is done and both interstitial slots hold a
// loaded ad, with the one-shot app-open suppression cleared: the moment the game starts
// asking the dispatcher for ads. Remote keys are set before the boot so the fetch holds them.
class AdDispatchFixture : public AdControllerFixture {
protected:
    void BootReady() {
        Launch();
        RunUntil(8.0);
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        ASSERT_TRUE(ads().canShowAds);
        ASSERT_TRUE(ads().staticAd() && ads().staticAd()->IsLoaded());
        ASSERT_TRUE(ads().interstitialAd() && ads().interstitialAd()->IsLoaded());
        ASSERT_NE(CounterPanel(), nullptr) << "the logo scene gives the controller its panel";
        AdConstants::IsAdWasShowing = false;
    }
    void SetRemote(const std::string& key, const std::string& value) {
        outside().remote.Set(key, value);
    }

    eng::GameObject* CounterPanel() { return ads().AdsCounterPanel.get(); }
    bool CounterShown() { return CounterPanel() && CounterPanel()->activeInHierarchy(); }
    std::string CounterText() { return CounterPanel()->GetComponent<eng::Label>()->text; }
    int Shows(eng::adnet::AdFormat format) { return network().ShowCount(format); }
    bool TestAdOnScreen() { return world().Find("TestAd") != nullptr; }
    bool TapClose() {
        eng::GameObject* o = world().Find("TestAdClose");
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }
};
