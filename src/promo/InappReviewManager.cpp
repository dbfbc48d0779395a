/*
 * Counts each review request and then holds its task for a short wait in real time rather than
 * game time.
 */
#include "promo/InappReviewManager.h"

#include "platform/scene/TypeRegistry.h"

void InappReviewManager::showRateMenu() {
    StartCoroutine(requireRate());
}

eng::Task InappReviewManager::requireRate() {
    ++requests_;
    co_await eng::WaitForSecondsRealtime(kReviewWaitSeconds);
}

void InappReviewManager::Reflect(eng::TypeBuilder<InappReviewManager>& t) {
    t.Method("showRateMenu", &InappReviewManager::showRateMenu);
}
