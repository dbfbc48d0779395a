/*
 * Checks the clock's real time against a ladder of minute marks and sends one analytics event per
 * mark reached. Awake builds the ladder and then starts the checks, driven either by a coroutine
 * that wakes once a second or by Update on each frame, as sessionTimeMethod chooses. Both paths
 * end in CalculateSession, which advances currentThresholdIndex. The shared startSession flag
 * keeps the checks going, and clearing it at the end of the ladder stops either driver.
 */
#include "analytics/VantorSessionTimeManager.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"
#include "platform/time/Task.h"

namespace eng {

template <>
struct FieldCodec<VantorSessionTimeManager::SessionTimeMethods> {
    static void Read(const nlohmann::json& j, VantorSessionTimeManager::SessionTimeMethods& out,
                     LoadContext& ctx) {
        using M = VantorSessionTimeManager::SessionTimeMethods;
        // Scene data may give the method by name or by number, so "EachFrame" and 1 read the same.
        // Anything else is reported through ctx and leaves out unassigned here.
        if ((j.is_string() && j.get<std::string>() == "TimedTask") || j == 0)
            out = M::TimedTask;
        else if ((j.is_string() && j.get<std::string>() == "EachFrame") || j == 1)
            out = M::EachFrame;
        else
            ctx.Fail("expected \"TimedTask\" or \"EachFrame\"");
    }
};

}  // namespace eng

std::string VantorSessionTimeManager::EventName(SessionThreshold state) {
    static const char* const names[] = {
        "Session_2_Minutes",  "Session_5_Minutes",  "Session_10_Minutes", "Session_15_Minutes",
        "Session_20_Minutes", "Session_25_Minutes", "Session_30_Minutes", "Session_35_Minutes",
        "Session_40_Minutes", "Session_45_Minutes", "Session_50_Plus"};
    const int index = static_cast<int>(state);
    // States past the table are possible because setUpThresholds casts a running count: a maximum
    // of 55 yields state 11, whose event name is "11".
    return index >= 0 && index < 11 ? names[index] : std::to_string(index);
}

void VantorSessionTimeManager::Awake() {
    // The ladder must exist before checks begin, since CalculateSession takes an empty one as
    // finished and clears startSession.
    setUpThresholds();
    BeginSession();
}

void VantorSessionTimeManager::setUpThresholds() {
    sessionThresholds.clear();
    sessionThresholds.push_back({2, SessionThreshold::Session_2_Minutes, false});
    int k = 0;
    // k advances only on multiples of 5, which keeps it in step with the enum: 5 gives state 1, 10
    // gives 2 and 50 gives 10. A maximum below 5 leaves just the 2 minute rung.
    for (int m = 2; m <= maxSessionThreshold; ++m)
        if (m % 5 == 0)
            sessionThresholds.push_back({m, static_cast<SessionThreshold>(++k), false});
}

void VantorSessionTimeManager::BeginSession() {
    switch (sessionTimeMethod) {
        case SessionTimeMethods::EachFrame:
            startSession = true;
            break;
        case SessionTimeMethods::TimedTask:
            startSession = true;
            StartCoroutine(AnalyzeSession());
            break;
    }
}

eng::Task VantorSessionTimeManager::AnalyzeSession() {
    // One chain: each wake-up checks and waits again, until the ladder is done.
    for (;;) {
        co_await eng::WaitForSecondsRealtime(1.0);
        // The flag is read after the wait, so once the ladder is finished the coroutine ends at
        // its next wake-up.
        if (!startSession)
            co_return;
        CalculateSession();
    }
}

void VantorSessionTimeManager::Update() {
    if (startSession && sessionTimeMethod == SessionTimeMethods::EachFrame)
        CalculateSession();
}

void VantorSessionTimeManager::CalculateSession() {
    // At 125.7 s this gives sessionTime 125, sessionMinutes 2 and sessionSeconds 5, enough for the
    // 2 minute rung but not for the 5 minute one.
    sessionTime = std::floor(static_cast<float>(world().clock().realTime));
    sessionMinutes = std::floor(sessionTime / 60.0f);
    sessionSeconds = std::floor(std::fmod(sessionTime, 60.0f));
    if (currentThresholdIndex >= static_cast<int>(sessionThresholds.size())) {
        startSession = false;
        return;
    }
    auto& rung = sessionThresholds[static_cast<size_t>(currentThresholdIndex)];
    if (sessionMinutes < static_cast<float>(rung.SessionThreshold))
        return;
    rung.isDone = true;
    SendAnalytics(EventName(rung.thresholdsState));
    // The index moves on even when no client was there to take the event, so a rung is not sent
    // again later.
    ++currentThresholdIndex;
}

void VantorSessionTimeManager::SendAnalytics(const std::string& eventName) {
    eng::FirebaseAnalyticsClient* client = world().services().firebaseAnalytics;
    if (!client)
        return;
    try {
        client->LogEvent(eventName);
    } catch (const std::exception& e) {
        // Logging the exception here lets CalculateSession go on to the next rung; if it escaped,
        // the index would stay and the same event would be tried at each check.
        eng::Log::Error(e.what());
    }
}

void VantorSessionTimeManager::Reflect(eng::TypeBuilder<VantorSessionTimeManager>& t) {
    t.Field("sessionTimeMethod", &VantorSessionTimeManager::sessionTimeMethod)
        .Field("maxSessionThreshold", &VantorSessionTimeManager::maxSessionThreshold);
}
