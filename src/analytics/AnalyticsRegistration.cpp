/*
 * Ties the analytics components to the names documents use for them, and clears the layer's static
 * state for a relaunch within one process.
 */
#include "analytics/AnalyticsRegistration.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/VantorAnalysisManager.h"
#include "analytics/VantorSessionTimeManager.h"
#include "platform/scene/TypeRegistry.h"

void RegisterAnalyticsTypes() {
    auto& r = eng::TypeRegistry::Instance();
    r.RegisterReflected<VantorAnalysisManager>("VantorAnalysisManager");
    r.RegisterReflected<VantorSessionTimeManager>("VantorSessionTimeManager");
    r.RegisterReflected<AnalyticsManager>("AnalyticsManager");
}

void ResetAnalyticsStatics() {
    // Only the pointers and the hook are dropped; no manager object is destroyed here.
    VantorAnalysisManager::Instance = nullptr;
    VantorAnalysisManager::sendAdPaidEvents = nullptr;
    AnalyticsManager::ResetInstance();
}
