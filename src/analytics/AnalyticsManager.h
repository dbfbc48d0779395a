/*
 * Offers one long-lived object whose event operations have empty bodies, so calling them changes
 * no state and reaches no back end. Creation, lookup and the removal of later copies come from the
 * singleton base, which needs only TypeName from this class.
 */
#pragma once

#include <string>

#include "analytics/GenericSingletonClass.h"

namespace eng {
// A declaration is enough here, because Reflect takes the builder by reference; the source file
// includes the full definition.
template <class T>
class TypeBuilder;
}

// A facade of named analytics operations that other code may call without knowing the back
// ends. Every operation accepts its arguments and sends nothing; the events really sent go
// through VantorAnalysisManager.
class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
public:
    // The values count up from 0 in the order listed, so UNLOCK_LEVEL is 4; inserting a name
    // before it would shift it and those after it.
    enum class rewardedstate {
        FREE_COINS,
        EXTRA_LIFE,
        POWER_INCREASE,
        HEALTH_INCREASE,
        UNLOCK_LEVEL,
        NO_VIDEO,
        UNLOCK_PLAYER,
        DOUBLE_COINS
    };
    enum class levelState {
        LEVEL_STARTED,
        LEVEL_ENDED,
        HIGH_LEVEL_STARTED,
        HIGH_LEVEL_ENDED,
        OTHER_MODES
    };

    // The base gives this name to the object it creates when no instance is loaded.
    static const char* TypeName() { return "AnalyticsManager"; }

    bool TimeSpentAnalytics = true;

    void MoreGamesQuit() {}
    void MoreGamesCancel() {}
    void MoreGamesMore() {}
    void PrivacyPolicyConsentYes() {}
    void PrivacyPolicyConsentNo() {}
    void PrivacyPolicyDocumentReading() {}
    void HouseAdsNameEvent(const std::string&) {}
    void HouseAds_SpecificGameEvent_Click(const std::string&, const std::string&) {}
    void otherads(int) {}
    void adsServed(const std::string&) {}
    void currentVersion() {}
    void GameStartStatus() {}
    void InternetConnection(bool) {}
    void characterUnlock(int) {}
    void characterDeath(int, int) {}
    void miniEvents(const std::string&, const std::string&) {}
    void rewarded_watch(rewardedstate, int, int) {}
    void LevelStatus(levelState, int) {}
    void rateus() {}
    void moregames() {}
    void AdsLoadStatus(const std::string&) {}
    void InHouseLoadStatus(const std::string&) {}
    void languageSelect(const std::string&) {}
    void AutoFire(const std::string&, bool) {}
    void MatchesWon() {}
    void MatchesLoss() {}
    void crossPromotionAnalysis(const std::string&) {}

    static void Reflect(eng::TypeBuilder<AnalyticsManager>& t);
};
