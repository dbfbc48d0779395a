/*
 * Turns game and advertisement events into calls on the engine back end or the Firebase one.
 * Events that obey analyticsType pass through Follow; the rest call AddEngineEvent or TryFirebase
 * directly and ignore the setting. Both helpers look their client up in the world's services on
 * each call, so with no client the event is dropped and the caller carries on. Awake publishes the
 * manager in Instance, and OnDestroy withdraws it.
 */
#include "analytics/VantorAnalysisManager.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/AppInfo.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

VantorAnalysisManager* VantorAnalysisManager::Instance = nullptr;
std::function<bool()> VantorAnalysisManager::sendAdPaidEvents;

void VantorAnalysisManager::Awake() {
    // No check for an existing manager: the newest takes over, and both live on.
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void VantorAnalysisManager::OnDestroy() {
    // An older manager may be destroyed after a newer one has taken over; without this test it
    // would wipe the newer one's pointer.
    if (Instance == this)
        Instance = nullptr;
}

// The result matters to callers that keep state: GameVersion clears its flag, and the revenue
// report resets its total, only on true. True means that the send returned without raising an
// error.
bool VantorAnalysisManager::TryFirebase(
    const std::function<void(eng::FirebaseAnalyticsClient&)>& send) {
    eng::FirebaseAnalyticsClient* client = world().services().firebaseAnalytics;
    if (!client)
        return false;
    try {
        send(*client);
        return true;
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
    return false;
}

void VantorAnalysisManager::AddEngineEvent(const std::string& EventName,
                                           const eng::EngineAnalyticsClient::Dictionary& data) {
    // Not guarded: the engine's service takes or drops events on its own terms.
    if (eng::EngineAnalyticsClient* client = world().services().engineAnalytics)
        client->CustomEvent(EventName, data);
}

void VantorAnalysisManager::Follow(const std::string& firebaseName, const std::string& param,
                                   const std::string& value, const std::string& engineName,
                                   const eng::EngineAnalyticsClient::Dictionary& engineData) {
    // Each back end has its own event name and shape, so callers pass both: a level start is
    // "Levels" with the parameter "Started" for Firebase, but "level_start" with "level_index" for
    // the engine. NONE leaves a log line, FACEBOOK does nothing at all.
    switch (analyticsType) {
        case AnalyticsType::ENGINE:
            AddEngineEvent(engineName, engineData);
            break;
        case AnalyticsType::FIREBASE:
            TryFirebase([&](auto& c) { c.LogEvent(firebaseName, param, value); });
            break;
        case AnalyticsType::NONE:
            eng::Log::Info("No analytics sent");
            break;
        case AnalyticsType::FACEBOOK:
            break;
    }
}

void VantorAnalysisManager::AdAnalysis(const std::string& adType) {
    // The engine dictionary uses the application version as its key and the ad type as the value,
    // unlike the events below that have a fixed key.
    Follow("Ads_Analysis", "Ads", adType, "Ads_Analysis", {{eng::ApplicationVersion(), adType}});
    // The version report rides along with ad events until one send succeeds, whatever
    // analyticsType says.
    if (isFirstTime)
        GameVersion();
}

void VantorAnalysisManager::GameVersion() {
    const std::string version = "V_" + eng::ApplicationVersion();
    // The flag stays set after a failure or with no client, so the next AdAnalysis tries again.
    // Only AdAnalysis tests it; a direct call sends every time.
    if (TryFirebase([&](auto& c) { c.LogEvent("Game_Version", "Version", version); }))
        isFirstTime = false;
}

void VantorAnalysisManager::miniEvents(const std::string& eventType) {
    Follow("Mini_Events", "Events", eventType, "Mini_Events", {{"Events", eventType}});
}

void VantorAnalysisManager::AdStates(const std::string& adType) {
    AddEngineEvent("Ads_States", {{eng::ApplicationVersion(), adType}});
}

void VantorAnalysisManager::CrossPromoAds(const std::string& adType, const std::string& status) {
    // Type and status share one value: "banner" and "shown" are sent as "banner_shown".
    AddEngineEvent("CrossPromotions", {{eng::ApplicationVersion(), adType + "_" + status}});
}

void VantorAnalysisManager::LevelStartAnalysis(const std::optional<std::string>& level) {
    // An absent level is sent as empty text, so the event still goes out; the other level events
    // do the same.
    Follow("Levels", "Started", level.value_or(""), "level_start",
           {{"level_index", level.value_or("")}});
}

void VantorAnalysisManager::LevelCompleteAnalysis(const std::optional<std::string>& level) {
    Follow("Levels", "Completed", level.value_or(""), "level_complete",
           {{"level_index", level.value_or("")}});
}

void VantorAnalysisManager::LevelWinAnalysis(const std::optional<std::string>& level) {
    Follow("Levels", "Win", level.value_or(""), "level_Win", {{"level_index", level.value_or("")}});
}

void VantorAnalysisManager::LevelLoseAnalysis(const std::optional<std::string>& level) {
    Follow("Levels", "Lose", level.value_or(""), "level_Lose",
           {{"level_index", level.value_or("")}});
}

void VantorAnalysisManager::DeviceSettings(const std::string& Analysis) {
    Follow("Device_Settings", "Device_Type", Analysis, "Device_Settings", {{"Type", Analysis}});
}

void VantorAnalysisManager::checkGraphicMemory(const std::string& deviceModel,
                                               const std::string& DeviceGraphicsMemory) {
    // Both texts go into a single parameter, joined by an underscore, and only to Firebase.
    const std::string info = deviceModel + "_" + DeviceGraphicsMemory;
    TryFirebase([&](auto& c) { c.LogEvent("Graphic_Memory", "Device_Info_Memory", info); });
}

void VantorAnalysisManager::CustomEvent(const std::string& text) {
    // The text is the event's name itself, sent without parameters.
    TryFirebase([&](auto& c) { c.LogEvent(text); });
}

void VantorAnalysisManager::sendRemoteConfigAnalytics(const std::string&) {}
void VantorAnalysisManager::sendRemoteConfigDeviceAnalytics(const std::string&) {}
void VantorAnalysisManager::TenjinConnect() {}

namespace eng {

// The back end as its member name ("FIREBASE") or its number, as the scene gives it.
template <>
struct FieldCodec<VantorAnalysisManager::AnalyticsType> {
    static void Read(const nlohmann::json& j, VantorAnalysisManager::AnalyticsType& out,
                     LoadContext& ctx) {
        // The order must match the enum's numbers, because a name's position stands for its value:
        // "FIREBASE" is at index 1, as in the enum. A new back end needs an entry at the same
        // position here.
        static const char* const names[] = {"ENGINE", "FIREBASE", "FACEBOOK", "NONE"};
        ReadEnumByName(j, out, names, ctx);
    }
};

}  // namespace eng

void VantorAnalysisManager::Reflect(eng::TypeBuilder<VantorAnalysisManager>& t) {
    // The scene can set the back end through this field, which is read by the codec above;
    // CustomEvent is the one operation published by name.
    t.Field("analyticsType", &VantorAnalysisManager::analyticsType)
        .Method("CustomEvent", &VantorAnalysisManager::CustomEvent);
}
