#include "ads/config/RemoteSwitch.h"

#include "platform/core/World.h"
#include "platform/services/RemoteConfig.h"

bool RemoteSwitch::Read(eng::World& world, const std::string& key) {
    const eng::RemoteConfig* config = world.services().remoteConfig;
    return config && config->GetValue(key).BooleanValue();
}

const std::vector<std::string>& RemoteSwitch::AdMomentKeys() {
    static const std::vector<std::string> keys = {
        "New_AppOpenAd_OnFirstOpen",
        "New_AppOpen_Ad_Active",
        "New_Banner_Ad_Active",
        "New_BigBanner_Ad_Active",
        "New_PlayButtonAD_Active",
        "New_ExitButtonAD_Active",
        "New_PauseButtonAD_Active",
        "New_HomeButtonAD_Active",
        "New_RestartButtonAD_Active",
        "New_CarPurchasedWithCoinsAD_Active",
        "New_I_WantToKeepThisCarAD_Active",
        "New_CarSoldAD_Active",
        "New_Traveling_Ad_Active",
    };
    return keys;
}

const std::vector<std::string>& RemoteSwitch::AllKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = AdMomentKeys();
        all.insert(all.begin() + 6, {"New_ShowRateUSButton", "New_ShowMoreGamesButton"});
        return all;
    }();
    return keys;
}
