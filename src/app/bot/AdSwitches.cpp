#include "app/bot/AdSwitches.h"

#include "platform/services/ScriptedConfigServer.h"

const std::vector<std::string>& AdSwitches::Every() {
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

void AdSwitches::TurnAllOn(eng::RemoteServerScript& server) {
    for (const std::string& key : Every())
        server.Set(key, "true");
}
