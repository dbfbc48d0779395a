#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "analytics/PaidImpression.h"
#include "platform/core/Component.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"

namespace eng {
class FirebaseAnalyticsClient;
template <class T>
class TypeBuilder;
}  // namespace eng

// The one object through which the game and the advertisement framework report events to
// the two analytics back ends. It lives on the first scene's long-lived object; the most
// recently created manager is the Instance. Operations that "follow the setting" pick the
// back end by analyticsType; the others always use the back end they name. Every send
// to the Firebase-shaped back end is guarded: its error is logged and the call returns.
class VantorAnalysisManager : public eng::Component {
public:
    enum class AnalyticsType { ENGINE = 0, FIREBASE = 1, FACEBOOK = 2, NONE = 3 };

    static VantorAnalysisManager* Instance;

    AnalyticsType analyticsType = AnalyticsType::ENGINE;

    void Awake() override;
    void OnDestroy() override;

    // --- Events ---------------------------------------------------------------------------
    void AdAnalysis(const std::string& adType);
    void GameVersion();
    void miniEvents(const std::string& eventType);
    void AdStates(const std::string& adType);
    void CrossPromoAds(const std::string& adType, const std::string& status);
    void LevelStartAnalysis(const std::optional<std::string>& level);
    void LevelCompleteAnalysis(const std::optional<std::string>& level);
    void LevelWinAnalysis(const std::optional<std::string>& level);
    void LevelLoseAnalysis(const std::optional<std::string>& level);
    void DeviceSettings(const std::string& Analysis);
    void checkGraphicMemory(const std::string& deviceModel,
                            const std::string& DeviceGraphicsMemory);
    void CustomEvent(const std::string& text);
    // Kept so the remote configuration's status reports stand; they send nothing.
    void sendRemoteConfigAnalytics(const std::string& eventName);
    void sendRemoteConfigDeviceAnalytics(const std::string& eventName);
    void TenjinConnect();

    // --- Paid impressions (VantorAnalysisManagerRevenue.cpp) ------------------------------
    // Safe from any thread: the network may report from its own; the running totals are
    // read and written on the main thread, one report at a time, in the order reported.
    void PaidAdAnalytics(const std::string& adString, const PaidImpression& impression);

    // Whether paid impressions are reported: the advertisement controller's setting, which
    // the controller publishes here while it lives (no controller: nothing is reported).
    static std::function<bool()> sendAdPaidEvents;

    static void Reflect(eng::TypeBuilder<VantorAnalysisManager>& t);

private:
    // Runs `send` on the Firebase-shaped back end; false (and the error logged) when it
    // raised one or there is no back end.
    bool TryFirebase(const std::function<void(eng::FirebaseAnalyticsClient&)>& send);
    void AddEngineEvent(const std::string& EventName,
                        const eng::EngineAnalyticsClient::Dictionary& data);
    // The "follows the setting" branch for an event with one Firebase parameter and an
    // engine dictionary.
    void Follow(const std::string& firebaseName, const std::string& param, const std::string& value,
                const std::string& engineName,
                const eng::EngineAnalyticsClient::Dictionary& engineData);
    void ReportRevenue(const std::string& adString, const PaidImpression& impression);

    std::atomic<bool> isFirstTime{true};
};
