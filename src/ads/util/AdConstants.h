#pragma once

#include <functional>
#include <string>

// The advertisement framework's process-wide flags and its small shared operations: the
// display switches kept in the preference store, the combined internet test, coloured log
// markup and the forced memory release. Everything is static and used on the main thread.
class AdConstants {
public:
    enum class States {
        OnGameOver = 0,
        OnPlaying = 1,
        OnBecomeActive = 2,
        OnPause = 3,
        OnMainMenu = 4,
        OnMoreGames = 5,
        OnHalfSummaryMenu = 6,
        Default = 7,
        OnRewarded = 8,
        OnRewardedInterstitial = 9,
    };
    enum class RewardedAdsShowState { None = 0, Rewarded = 1, RewardedInterstitial = 2 };

    // --- Shared flags ---------------------------------------------------------------------
    static inline States currentState = States::OnGameOver;
    static inline RewardedAdsShowState previousRewardedAdShown = RewardedAdsShowState::None;
    // The last probe cycle found a site reachable / a probe cycle is under way.
    static inline bool isInternetAvaialble = false;
    static inline bool isInternetBeingChecked = false;
    static inline bool shouldShowRateMenu = false;
    // Device profile results.
    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    // Per-format display flags: the device profile overwrites them, the formats read them.
    static inline bool showBannerAd = true;
    static inline bool showAdaptiveBannerAd = true;
    static inline bool showNativeBannerAd = true;
    static inline bool showStaticAd = true;
    static inline bool showInterstitialAd = true;
    static inline bool showRewardedAd = true;
    static inline bool showRewardedInterstitialAd = true;
    static inline bool showAppOpenAd = true;
    // Reward bookkeeping.
    static inline bool sawRewarded = false;
    static inline bool sawCompleteRewardedAd = false;
    static inline bool isRewardedAdClosed = false;
    // A full-screen ad has just been shown: the next app-open show is skipped.
    static inline bool IsAdWasShowing = false;

    // --- Switches in the preference store (1 is on; an absent key reads as on) -------------
    static inline const std::string kAdsKey = "ADS_KEY";
    static inline const std::string kRateKey = "RATE_KEY";
    static inline const std::string kCrossPromoMenuKey = "CP_Menu";

    static bool shouldDisplayAds();
    // Stores the switch off at once, then takes the standard banner down when a controller
    // is alive.
    static void disableAds();
    static void EnableAds();
    static bool shouldDisplayRateMenu();
    // The player has rated: the prompt never returns; the standard banner goes down.
    static void userHasRatedApp();
    static bool shouldDisplayCPMenu();
    // An app with this package id is installed on the device (the run's installed apps;
    // false with none, for an empty id, or when nothing matches).
    static bool IsCurrentPackageAvailable(const std::string& package);

    // Set by the live advertisement controller (cleared when it goes): takes its standard
    // banner down. The switches above call it.
    static inline std::function<void()> destroyStandardBanner;

    // --- Internet -------------------------------------------------------------------------
    // The framework's internet test: a probe cycle found a site and the operating system
    // still reports a network.
    static bool GetInternetStatus();
    // The operating system reports a carrier or local-area network.
    static bool isInternetReachable();

    // --- Helpers --------------------------------------------------------------------------
    // "<color=C><b>text</b></color>" (without the bold tags when bold is false).
    static std::string Colorize(const std::string& text, const std::string& color, bool bold);
    // Hands the memory the program has freed back to the system at once (a full release of
    // the allocator's caches).
    static void EnableGC();

    // Every flag back to its initial value, the banner hook cleared (a relaunch within one
    // process).
    static void Reset();
};
