/*
 * Empties the shared events of AdEventHooks one after another, so that no handler added earlier is
 * called by a later raise. There is no lock around the whole pass, so a handler added from another
 * thread meanwhile may survive it.
 */
#include "ads/events/AdEventHooks.h"

void AdEventHooks::ClearAll() {
    // The list is written by hand: an event added to the header must be added here too, or its
    // handlers outlive the call. Its elements are AdEvent<> pointers, so it can hold just the
    // events without arguments.
    for (AdEvent<>* e : {&reviewDialogMethod,
                         &loadNextScene,
                         &rewardedInterstitialAdLoadMethod,
                         &rewardedInterstitialAdLoadFailedMethod,
                         &rewardedInterstitialAdShowingMethod,
                         &rewardedInterstitialAdShowingFailedMethod,
                         &gaveRewardMethod,
                         &rewardedAdLoadMethod,
                         &rewardedAdLoadFailedMethod,
                         &rewardedAdShowingMethod,
                         &rewardedAdShowingFailedMethod,
                         &noRewardedVideoMethod,
                         &cancelRewardedAdMethod,
                         &crossPromotiongMethod,
                         &bannerLoadingFailedMethod,
                         &bannerLoadingSuccessfulMethod,
                         &adaptiveBannerLoadingFailedMethod,
                         &adaptiveBannerLoadingSuccessfulMethod,
                         &nativeBannerLoadingFailedMethod,
                         &nativeBannerShowMethod,
                         &staticAdLoadMethod,
                         &staticAdLoadFailedMethod,
                         &staticAdShowingMethod,
                         &staticAdShowingFailedMethod,
                         &staticAdClosedMethod,
                         &videoAdLoadMethod,
                         &videoAdLoadFailedMethod,
                         &videoAdShowingMethod,
                         &videoAdShowingFailedMethod,
                         &videoAdClosedMethod,
                         &adsLoadingUIMethod})
        e->Clear();
    // Cleared on its own because its handlers take the remote values, which makes it a different
    // type from the list's elements.
    onFirebaseRemoteConfigSuccess.Clear();
}
