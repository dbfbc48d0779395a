/*
 * Keeps one process-wide event object for each notification and pairs nearly all of them with a
 * static relay that does nothing but call Raise. A subscriber adds its handler to the event,
 * advertisement code calls the relay, and the relay passes the raise on without state, filtering
 * or queueing of its own. The objects are static inline, so each source file that includes this
 * header shares the same ones and no separate definition is needed. reviewDialogMethod and
 * crossPromotiongMethod have no relay here. Handlers stay until they are removed or ClearAll runs.
 */
#pragma once

#include "ads/events/AdEvent.h"
#include "platform/services/RemoteConfig.h"

// The advertisement framework's events, by the names other code subscribes to, with their
// handler types and the relays that raise them. The controller exposes them as its own
// static members; formats, the dispatcher and the rewarded flow raise them through the
// relays. Every event may be changed from any thread; each relay runs its handlers on the
// calling thread.
struct AdEventHooks {
    // All remote values of a successful fetch, in the service's order.
    using RemoteValues = eng::RemoteValues;

    // --- Handler types --------------------------------------------------------------------
    using reviewDialog = AdHandler<>;
    using LoadNextScene = AdHandler<>;
    using rewardedInterstitialAdLoad = AdHandler<>;
    using rewardedInterstitialAdLoadFailed = AdHandler<>;
    using rewardedInterstitialAdShowing = AdHandler<>;
    using rewardedInterstitialAdShowingFailed = AdHandler<>;
    using rewardedVideoWatched = AdHandler<>;
    using rewardedAdLoad = AdHandler<>;
    using rewardedAdLoadFailed = AdHandler<>;
    using rewardedAdShowing = AdHandler<>;
    using rewardedAdShowingFailed = AdHandler<>;
    using NoRewardedAd = AdHandler<>;
    using cancelRewardedAd = AdHandler<>;
    using crossPromotion = AdHandler<>;
    using bannerLoadingFailed = AdHandler<>;
    using bannerLoadingSuccessful = AdHandler<>;
    using adaptiveBannerLoadingFailed = AdHandler<>;
    using adaptiveBannerLoadingSuccessful = AdHandler<>;
    using nativeBannerLoadingFailed = AdHandler<>;
    using nativeBannerShow = AdHandler<>;
    using staticAdLoad = AdHandler<>;
    using staticAdLoadFailed = AdHandler<>;
    using staticAdShowing = AdHandler<>;
    using staticAdShowingFailed = AdHandler<>;
    using staticAdClosed = AdHandler<>;
    using videoAdLoad = AdHandler<>;
    using videoAdLoadFailed = AdHandler<>;
    using videoAdShowing = AdHandler<>;
    using videoAdShowingFailed = AdHandler<>;
    using videoAdClosed = AdHandler<>;
    using AdsLoadingUI = AdHandler<>;
    using FirebaseRemoteConfig = AdHandler<const RemoteValues&>;

    // --- Events ---------------------------------------------------------------------------
    // The rating prompt's opener; raised by the controller's PromptRateMenu.
    static inline AdEvent<> reviewDialogMethod{"reviewDialogMethod"};
    // The event has the plain name and its relay, LoadNextSceneMethod, has the suffix, the other
    // way round from a pair such as gaveRewardMethod and GaveReward.
    static inline AdEvent<> loadNextScene{"loadNextScene"};
    // The rewarded-interstitial events are separate objects from the rewarded ones below. A
    // subscriber that wants both formats must add its handler to both, as raising one does not
    // raise its counterpart.
    static inline AdEvent<> rewardedInterstitialAdLoadMethod{"rewardedInterstitialAdLoadMethod"};
    static inline AdEvent<> rewardedInterstitialAdLoadFailedMethod{
        "rewardedInterstitialAdLoadFailedMethod"};
    static inline AdEvent<> rewardedInterstitialAdShowingMethod{
        "rewardedInterstitialAdShowingMethod"};
    static inline AdEvent<> rewardedInterstitialAdShowingFailedMethod{
        "rewardedInterstitialAdShowingFailedMethod"};
    // Its handler type is rewardedVideoWatched. The event carries no argument, so a handler is not
    // told the kind or the amount of the reward; the pending kind is kept by RewardReceiver.
    static inline AdEvent<> gaveRewardMethod{"gaveRewardMethod"};
    static inline AdEvent<> rewardedAdLoadMethod{"rewardedAdLoadMethod"};
    // A failed load and a failed showing are two events with two relays. A handler for failures of
    // either sort has to be added to this one and to rewardedAdShowingFailedMethod.
    static inline AdEvent<> rewardedAdLoadFailedMethod{"rewardedAdLoadFailedMethod"};
    static inline AdEvent<> rewardedAdShowingMethod{"rewardedAdShowingMethod"};
    static inline AdEvent<> rewardedAdShowingFailedMethod{"rewardedAdShowingFailedMethod"};
    // Raised by NoReward, whose name differs from the event's. It is independent of
    // cancelRewardedAdMethod: neither relay raises the other's event.
    static inline AdEvent<> noRewardedVideoMethod{"noRewardedVideoMethod"};
    static inline AdEvent<> cancelRewardedAdMethod{"cancelRewardedAdMethod"};
    // Accepts subscribers; nothing raises it.
    static inline AdEvent<> crossPromotiongMethod{"crossPromotiongMethod"};
    // These two belong to the standard banner alone; the adaptive banner reports through its own
    // pair below.
    static inline AdEvent<> bannerLoadingFailedMethod{"bannerLoadingFailedMethod"};
    static inline AdEvent<> bannerLoadingSuccessfulMethod{"bannerLoadingSuccessfulMethod"};
    static inline AdEvent<> adaptiveBannerLoadingFailedMethod{"adaptiveBannerLoadingFailedMethod"};
    static inline AdEvent<> adaptiveBannerLoadingSuccessfulMethod{
        "adaptiveBannerLoadingSuccessfulMethod"};
    // The native banner has no event for a successful load; its counterpart to this failure is
    // nativeBannerShowMethod.
    static inline AdEvent<> nativeBannerLoadingFailedMethod{"nativeBannerLoadingFailedMethod"};
    static inline AdEvent<> nativeBannerShowMethod{"nativeBannerShowMethod"};
    static inline AdEvent<> staticAdLoadMethod{"staticAdLoadMethod"};
    static inline AdEvent<> staticAdLoadFailedMethod{"staticAdLoadFailedMethod"};
    static inline AdEvent<> staticAdShowingMethod{"staticAdShowingMethod"};
    static inline AdEvent<> staticAdShowingFailedMethod{"staticAdShowingFailedMethod"};
    // The static and video formats have a closed event, while the rewarded and
    // rewarded-interstitial groups have none.
    static inline AdEvent<> staticAdClosedMethod{"staticAdClosedMethod"};
    static inline AdEvent<> videoAdLoadMethod{"videoAdLoadMethod"};
    static inline AdEvent<> videoAdLoadFailedMethod{"videoAdLoadFailedMethod"};
    static inline AdEvent<> videoAdShowingMethod{"videoAdShowingMethod"};
    static inline AdEvent<> videoAdShowingFailedMethod{"videoAdShowingFailedMethod"};
    static inline AdEvent<> videoAdClosedMethod{"videoAdClosedMethod"};
    // Raised when AdsLoadingScreen has stood for its time, while that screen's object has not yet
    // been destroyed, so a handler still runs with the screen in place.
    static inline AdEvent<> adsLoadingUIMethod{"adsLoadingUIMethod"};
    // The one event with an argument. That gives it a type of its own, which is why ClearAll
    // handles it apart from the others.
    static inline AdEvent<const RemoteValues&> onFirebaseRemoteConfigSuccess{
        "onFirebaseRemoteConfigSuccess"};

    // --- Relays ---------------------------------------------------------------------------
    static void LoadNextSceneMethod() { loadNextScene.Raise(); }
    // The relays for loading end in Loaded where their events say Load: this one raises
    // rewardedInterstitialAdLoadMethod. The same holds for the rewarded, static and video formats.
    static void RewardedInterstitialAdLoaded() { rewardedInterstitialAdLoadMethod.Raise(); }
    static void RewardedInterstitialAdLoadFailed() {
        rewardedInterstitialAdLoadFailedMethod.Raise();
    }
    static void RewardedInterstitialAdShowing() { rewardedInterstitialAdShowingMethod.Raise(); }
    static void RewardedInterstitialAdShowingFailed() {
        rewardedInterstitialAdShowingFailedMethod.Raise();
    }
    // Raises the event and nothing more; it does not pay anything itself, so the reward depends on
    // what the handlers do.
    static void GaveReward() { gaveRewardMethod.Raise(); }
    static void RewardedAdLoaded() { rewardedAdLoadMethod.Raise(); }
    static void RewardedAdLoadFailed() { rewardedAdLoadFailedMethod.Raise(); }
    static void RewardedAdShowing() { rewardedAdShowingMethod.Raise(); }
    static void RewardedAdShowingFailed() { rewardedAdShowingFailedMethod.Raise(); }
    static void NoReward() { noRewardedVideoMethod.Raise(); }
    static void CancelRewardedAd() { cancelRewardedAdMethod.Raise(); }
    static void BannerLoadingFailed() { bannerLoadingFailedMethod.Raise(); }
    // The relay has "Ad" in its name where the event has not; the adaptive relay below differs
    // from its event in the same way.
    static void BannerAdLoadingSuccessful() { bannerLoadingSuccessfulMethod.Raise(); }
    static void AdaptiveBannerLoadingFailed() { adaptiveBannerLoadingFailedMethod.Raise(); }
    static void AdaptiveBannerAdLoadingSuccessful() {
        adaptiveBannerLoadingSuccessfulMethod.Raise();
    }
    static void NativeBannerLoadingFailed() { nativeBannerLoadingFailedMethod.Raise(); }
    static void NativeBannerShow() { nativeBannerShowMethod.Raise(); }
    static void StaticAdLoaded() { staticAdLoadMethod.Raise(); }
    static void StaticAdLoadFailed() { staticAdLoadFailedMethod.Raise(); }
    static void StaticAdShowing() { staticAdShowingMethod.Raise(); }
    static void StaticAdShowingFailed() { staticAdShowingFailedMethod.Raise(); }
    static void StaticAdClosed() { staticAdClosedMethod.Raise(); }
    static void VideoAdLoaded() { videoAdLoadMethod.Raise(); }
    static void VideoAdLoadFailed() { videoAdLoadFailedMethod.Raise(); }
    static void VideoAdShowing() { videoAdShowingMethod.Raise(); }
    static void VideoAdShowingFailed() { videoAdShowingFailedMethod.Raise(); }
    static void VideoAdClosed() { videoAdClosedMethod.Raise(); }
    // Despite its name this destroys nothing: it tells the handlers that the loading time is over,
    // and AdsLoadingScreen::Done removes the object afterwards.
    static void DestroyAdsLoadingUI() { adsLoadingUIMethod.Raise(); }
    // The map is passed on by reference, so a handler that needs the values after it returns must
    // copy them.
    static void FirebaseRemoteConfigSuccess(const RemoteValues& values) {
        onFirebaseRemoteConfigSuccess.Raise(values);
    }

    // Drops every handler of every event (a relaunch within one process).
    static void ClearAll();
};
