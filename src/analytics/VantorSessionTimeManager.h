#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Reports how long the run has lasted as a ladder of events: at 2 minutes of real time,
// then at every multiple of 5 minutes up to maxSessionThreshold. A check passes at most one
// rung, so a tracker that starts late catches up one rung per check.
class VantorSessionTimeManager : public eng::Component {
public:
    enum class SessionTimeMethods { TimedTask = 0, EachFrame = 1 };
    enum class SessionThreshold {
        Session_2_Minutes,
        Session_5_Minutes,
        Session_10_Minutes,
        Session_15_Minutes,
        Session_20_Minutes,
        Session_25_Minutes,
        Session_30_Minutes,
        Session_35_Minutes,
        Session_40_Minutes,
        Session_45_Minutes,
        Session_50_Plus,
    };
    struct SessionThresholdProperity {
        int SessionThreshold = 0;  // minutes
        VantorSessionTimeManager::SessionThreshold thresholdsState{};
        bool isDone = false;
    };

    SessionTimeMethods sessionTimeMethod = SessionTimeMethods::TimedTask;
    bool startSession = false;
    float sessionTime = 0;
    float sessionMinutes = 0;
    float sessionSeconds = 0;
    int maxSessionThreshold = 50;
    std::vector<SessionThresholdProperity> sessionThresholds;
    int currentThresholdIndex = 0;

    void Awake() override;
    void Update() override;

    void setUpThresholds();
    void BeginSession();
    eng::Task AnalyzeSession();
    void CalculateSession();
    void SendAnalytics(const std::string& eventName);

    // The event name of a rung: the member name, or the state's number past the last one.
    static std::string EventName(SessionThreshold state);

    static void Reflect(eng::TypeBuilder<VantorSessionTimeManager>& t);
};
