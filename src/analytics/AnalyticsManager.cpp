/*
 * Publishes some of the facade's argument-free operations by name, so that a stored binding can
 * find them. The strings are what a binding refers to: renaming a C++ method does no harm while
 * its string here stays the same.
 */
#include "analytics/AnalyticsManager.h"

#include "platform/scene/TypeRegistry.h"

void AnalyticsManager::Reflect(eng::TypeBuilder<AnalyticsManager>& t) {
    // Bindable from buttons, as the facade's callers would bind them.
    t.Method("MoreGamesQuit", &AnalyticsManager::MoreGamesQuit)
        .Method("MoreGamesCancel", &AnalyticsManager::MoreGamesCancel)
        .Method("MoreGamesMore", &AnalyticsManager::MoreGamesMore)
        .Method("PrivacyPolicyConsentYes", &AnalyticsManager::PrivacyPolicyConsentYes)
        .Method("PrivacyPolicyConsentNo", &AnalyticsManager::PrivacyPolicyConsentNo)
        .Method("PrivacyPolicyDocumentReading", &AnalyticsManager::PrivacyPolicyDocumentReading)
        .Method("rateus", &AnalyticsManager::rateus)
        .Method("moregames", &AnalyticsManager::moregames);
}
