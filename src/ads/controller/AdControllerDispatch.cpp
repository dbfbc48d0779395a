// The show dispatcher: the one entry through which the game asks for a kind of ad, the
// state-driven entry of the test screens, the count-down in front of a ready full-screen ad
// with its final show, and the loading screen.
#include <climits>
#include <exception>

#include "ads/config/RemoteSwitch.h"
#include "ads/controller/AdController.h"
#include "ads/ui/AdsLoadingScreen.h"
#include "ads/util/AdConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {
using AdType = AdController::AdType;
using Decision = AdController::ShowDecision;

// The tests of a full-screen kind that the display switch gates, in the order they are made.
const char* FirstFailedDisplayedTest(bool canShowAds, bool formatFlag, const char* flagName) {
    // The tests stop at the first failure, so its name alone is reported. With canShowAds false
    // and the format flag off, the answer is "canShowAds" and the flag is never mentioned.
    if (!AdConstants::shouldDisplayAds())
        return "shouldDisplayAds";
    if (!canShowAds)
        return "canShowAds";
    if (!AdConstants::GetInternetStatus())
        return "GetInternetStatus";
    if (!formatFlag)
        return flagName;
    return nullptr;
}
}  // namespace

// Reads both switches anew on each call, so ShowAd checks every request against the values in
// force at that moment.
FullScreenCap::Limits AdController::FullScreenCapLimits() const {
    const double interval =
        RemoteSwitch::Number(world(), RemoteSwitches::FullScreenAdMinIntervalSeconds);
    const double most = RemoteSwitch::Number(world(), RemoteSwitches::FullScreenAdMaxPerSession);
    // A fraction is cut off and anything unusable becomes 0: 2.7 gives 2, while 0.5, a negative
    // number and NaN (which fails each comparison) give 0. The INT_MAX test comes before the cast
    // because converting a double that does not fit an int is undefined.
    return {interval > 0 ? interval : 0.0,
            most >= 1 && most < static_cast<double>(INT_MAX) ? static_cast<int>(most) : 0};
}

void AdController::ShowAd(AdType type) {
    // A fresh decision replaces the previous one, so no refusal or fallback of an earlier request
    // can show up in ShowDecisionText.
    lastShowDecision = ShowDecision{type};
    // Only these two kinds are held to the cap. The test stands before the switch, so an
    // interstitial that ends up in the static slot has passed it too and ShowStaticKind need not
    // ask again.
    if (type == AdType::STATIC || type == AdType::INTERSTITIAL) {
        // A capped moment passes as if no ad were there, and nothing (no promotion either)
        // stands in for it.
        if (!fullScreenCap.Check(FullScreenCapLimits(), world().clock().realTime).empty()) {
            lastShowDecision.refusedBy = "frequency cap";
            lastShowDecision.capped = true;
            return;
        }
    }
    switch (type) {
        case AdType::STATIC:
            ShowStaticKind();
            return;
        case AdType::INTERSTITIAL: {
            const char* failed = FirstFailedDisplayedTest(
                canShowAds, AdConstants::showInterstitialAd, "showInterstitialAd");
            // Three outcomes: all tests pass and the interstitial is asked for; the flag is on but
            // another test failed and a promotion stands in; the flag is off and the static kind
            // takes over. The last is chosen by the flag itself, not by the failed name. With
            // canShowAds and the flag both false, ShowStaticKind repeats the tests and records the
            // refusal.
            if (!failed) {
                lastShowDecision.fallback = "ShowInterstitialAd";
                ShowInterstitialAd(false);
            } else if (AdConstants::showInterstitialAd) {
                lastShowDecision.refusedBy = failed;
                lastShowDecision.fallback = "ShowCrossPromo(false)";
                ShowCrossPromo(false);
            } else {
                // The device profile keeps interstitials off: the static slot serves the moment.
                lastShowDecision.servedAsStatic = true;
                ShowStaticKind();
            }
            return;
        }
        case AdType::REWARDED:
            // shouldDisplayAds is not asked here, unlike for the other directly tested kinds, so
            // switching the display of ads off leaves rewarded ads available.
            if (canShowAds && AdConstants::GetInternetStatus() && AdConstants::showRewardedAd) {
                lastShowDecision.fallback = "ShowRewardedAd";
                ShowRewardedAd();
                return;
            }
            lastShowDecision.refusedBy = !canShowAds                         ? "canShowAds"
                                         : !AdConstants::GetInternetStatus() ? "GetInternetStatus"
                                                                             : "showRewardedAd";
            // This hand-over needs showRewardedAd off, while
            // ShowRewardedAdWithOrWithoutConfirmatation comes back to REWARDED only with it on.
            // The opposite conditions keep the two from calling each other in a circle.
            if (!AdConstants::showRewardedAd && AdConstants::showRewardedInterstitialAd) {
                lastShowDecision.fallback = "REWARDED_INTERSTITIAL";
                ShowRewardedAdWithOrWithoutConfirmatation(true);
                return;
            }
            lastShowDecision.fallback = "showNoRewardedAdDialog";
            showNoRewardedAdDialog();
            return;
        case AdType::REWARDED_INTERSTITIAL:
            // With true the call only opens the confirmation panel. The connection and format
            // tests are made when the same method is called with false.
            lastShowDecision.fallback = "ShowRewardedAdWithOrWithoutConfirmatation(true)";
            ShowRewardedAdWithOrWithoutConfirmatation(true);
            return;
        case AdType::OPEN_AD: {
            const char* failed = !canShowAds                         ? "canShowAds"
                                 : !AdConstants::shouldDisplayAds()  ? "shouldDisplayAds"
                                 : !AdConstants::GetInternetStatus() ? "GetInternetStatus"
                                 : isOpenAdBeingRequested            ? "isOpenAdBeingRequested"
                                 : !AdConstants::showAppOpenAd       ? "showAppOpenAd"
                                                                     : nullptr;
            lastShowDecision.refusedBy = failed;
            if (!failed) {
                lastShowDecision.fallback = "ShowAdIfAvailable";
                ShowAdIfAvailable();
            }
            return;
        }
    }
    // A value outside the enumeration (a number from a scene button) asks for nothing.
    lastShowDecision.refusedBy = "unknown kind";
}

void AdController::ShowAd(int type) {
    // The range is tested before the cast and takes OPEN_AD as the highest kind, so a kind added
    // after it would be refused until this test is changed. STATIC in the recorded decision only
    // fills the field, as the number names no kind.
    if (type < 0 || type > static_cast<int>(AdType::OPEN_AD)) {
        lastShowDecision = ShowDecision{AdType::STATIC, "unknown kind"};
        return;
    }
    ShowAd(static_cast<AdType>(type));
}

// Adds to the decision that ShowAd began and does not reset it. An interstitial served here
// therefore keeps its own kind and its servedAsStatic mark, and the text reads as that kind "as
// STATIC -> ShowStaticAd".
void AdController::ShowStaticKind() {
    if (const char* failed =
            FirstFailedDisplayedTest(canShowAds, AdConstants::showStaticAd, "showStaticAd")) {
        lastShowDecision.refusedBy = failed;
        lastShowDecision.fallback = "ShowCrossPromo(false)";
        ShowCrossPromo(false);
        return;
    }
    lastShowDecision.fallback = "ShowStaticAd";
    ShowStaticAd(false);
}

void AdController::ChangeState() {
    using S = AdConstants::States;
    switch (AdConstants::currentState) {
        case S::OnGameOver:
            ShowAd(AdType::INTERSTITIAL);
            break;
        case S::OnPlaying:
        case S::OnMainMenu:
        case S::OnHalfSummaryMenu:
            ShowAd(AdType::STATIC);
            break;
        case S::OnBecomeActive:
            if (showAdsOnBecomeActive)
                ShowAd(AdType::STATIC);
            break;
        // Pauses alternate between the two kinds: a count of 1 asks for STATIC, 2 for
        // INTERSTITIAL, 3 for STATIC again. With a negative count the remainder is 0 or -1, so
        // INTERSTITIAL is asked for each time. The count advances even when the request is
        // refused.
        case S::OnPause:
            // The remainder takes the dividend's sign, as the count may have wrapped negative.
            ShowAd(staticAdCount % 2 == 1 ? AdType::STATIC : AdType::INTERSTITIAL);
            // Wraps at the top as a 32-bit count does, without the overflow.
            staticAdCount = staticAdCount == INT_MAX ? INT_MIN : staticAdCount + 1;
            break;
        case S::OnRewarded:
            ShowAd(AdType::REWARDED);
            break;
        case S::OnRewardedInterstitial:
            ShowAd(AdType::REWARDED_INTERSTITIAL);
            break;
        case S::OnMoreGames:
        case S::Default:
            break;
    }
}

// Repeats the show for the kind that ShowStaticAd or ShowInterstitialAd last noted in cur_AdType.
// It goes straight to the slot, so the tests of ShowAd are not run again and lastShowDecision
// stays as it was.
void AdController::OnAdLoadingComplete() {
    if (cur_AdType == AdType::INTERSTITIAL) {
        if (showLogs)
            eng::Log::Info("------ Loading Complete For INTERSTITIAL AD -------");
        ShowInterstitialAd(false);
    } else if (cur_AdType == AdType::STATIC) {
        if (showLogs)
            eng::Log::Info("------ Loading Complete For STATIC AD -------");
        ShowStaticAd(false);
    }
}

void AdController::TimeScaleValue(float value) {
    world().SetTimeScale(value);
}

std::string AdController::ShowDecisionText() const {
    const ShowDecision& d = lastShowDecision;
    std::string text = AdTypeName(d.kind);
    if (d.servedAsStatic)
        text += " as STATIC";
    if (d.refusedBy)
        text += std::string(": refused by ") + d.refusedBy;
    // The cap's wording is fetched from fullScreenCap when the text is built; the decision itself
    // stores only the capped mark.
    if (d.capped)
        text += " (" + fullScreenCap.lastCapped() + ")";
    text += std::string(" -> ") + (d.fallback ? d.fallback : "nothing");
    return text;
}

// --- The count-down and the final show ---------------------------------------------------------

void AdController::EnableCounterBeforeAd() {
    // adtypeToShow must be set before this call, because ShowAdAfterTheCounter chooses the slot
    // from it once the count-down is over.
    if (eng::GameObject* panel = AdsCounterPanel.get()) {
        panel->SetActive(true);
        return;
    }
    // Scene data without the panel: the slot's ad stays ready for the next request.
    eng::Log::Error("AdController: no AdsCounterPanel in the scene, the " + adtypeToShow +
                    " ad is not shown");
}

// The strings must match those set by the show requests letter for letter, "Interstial" included.
// Respelling one side alone would end the count-down with no ad, since an unmatched text does
// nothing.
void AdController::ShowAdAfterTheCounter() {
    if (adtypeToShow == "Interstial")
        ShowInterstitialAfterCounter();
    else if (adtypeToShow == "Static")
        ShowStaticAdAfterCounter();
    else if (adtypeToShow == "Rewarded")
        ShowRewardedAdAfterCounter();
}

void AdController::ShowInterstitialAfterCounter() {
    isInterstitialAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    // The slot is tested again because the ad was ready before the count-down, and a destroy in
    // between leaves it empty. An empty slot is not counted against the cap.
    if (interstitialAd_) {
        fullScreenCap.NoteShown();
        interstitialAd_->Show();
    }
}

void AdController::ShowStaticAdAfterCounter() {
    isStaticAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    if (staticAd_) {
        // Both interstitial slots count into the same fullScreenCap, so a static ad uses up the
        // allowance of an interstitial and the other way round. The matching NoteClosed is in the
        // closed callbacks.
        fullScreenCap.NoteShown();
        staticAd_->Show();
    }
}

void AdController::ShowRewardedAdAfterCounter() {
    isRewardedAdBeingRequested = false;
    AdConstants::IsAdWasShowing = true;
    if (rewardedAd_) {
        // Marked before Show, so a callback that follows from the show already finds it set.
        // Rewarded shows are not noted in fullScreenCap.
        rewardedOnScreen_ = true;
        rewardedAd_->Show();
    }
}

// --- The loading screen
// ---------------------------------------------------------------------------

void AdController::ShowAdsLoadingUI() {
    try {
        world().Instantiate(AdsLoadingScreen::kResourceName)->SetParent(&gameObject());
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());  // a build without the screen: nothing is shown
    }
}
