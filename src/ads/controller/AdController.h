#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/connectivity/ConnectionResult.h"
#include "ads/controller/FullScreenCap.h"
#include "ads/events/AdEventHooks.h"
#include "analytics/PaidImpression.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/adnetwork/AppOpenAd.h"
#include "platform/services/adnetwork/BannerView.h"
#include "platform/services/adnetwork/InterstitialAd.h"
#include "platform/services/adnetwork/RewardedAd.h"
#include "platform/services/adnetwork/RewardedInterstitialAd.h"
#include "platform/time/Task.h"

namespace eng {
class DeviceInfo;
class Label;
template <class T>
class TypeBuilder;
namespace adnet {
class AdNetworkClient;
}
}  // namespace eng
class DeviceSettingsManager;
class VantorAnalysisManager;
class BannerBgManager;
class CrossPromoManager;
class InappReviewManager;

// The one long-lived object through which the game reaches the ad network. It sits on an
// object of the first scene, keeps the static `instance`, survives every scene load, and runs
// the start-up chain: connectivity probe, remote configuration, device profile, network
// initialisation, first load flow. It owns the load queue that keeps a rewarded-family load
// and an interstitial-family load from running side by side. The framework's events
// (AdEventHooks) are its own static members.
//
// One class over several sources, by concern: AdController.cpp (creation, lifecycle,
// settings), AdControllerStartup.cpp (initialisation, first load flow, load queue),
// AdControllerRemoteConfig.cpp (the fetch and its outcomes), AdControllerDevice.cpp (device
// profile calls), AdControllerInterstitial.cpp (the static and interstitial slots),
// AdControllerRewarded.cpp (the rewarded slots), AdControllerAppOpen.cpp (the app-open ad),
// AdControllerBanners.cpp (the three banner kinds), AdControllerDispatch.cpp (ShowAd, the
// count-down and the loading screen in front of a full-screen ad), AdControllerRewardFlow.cpp
// (the player's confirmation, the reward decision and its delivery, the fallbacks),
// AdControllerFocus.cpp (leaving the game and coming back), AdControllerCrossPromo.cpp (the
// promotion in place of an ad) and AdControllerRating.cpp (the rating prompt's request).
// Everything runs on the main thread; the network's callbacks are handed over to it.
class AdController : public eng::Component, public AdEventHooks {
public:
    enum class AdType {
        STATIC = 0,
        INTERSTITIAL = 1,
        REWARDED = 2,
        REWARDED_INTERSTITIAL = 3,
        OPEN_AD = 4
    };
    enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2 };
    enum class RewardsMethod { EachFrame = 0, OnFocusRegained = 1, OnGaveReward = 2 };
    enum class DeviceSetting {
        NONE = 0,
        Device_8_1 = 1,
        Device_8_1_LoWMemory = 2,
        LowMemory = 3,
        LowGraphicMemory = 4,
        LowBattery = 5,
        TrimMemory = 6
    };

    static AdController* instance;
    // Full-screen kind waiting behind the count-down: "Interstial", "Static" or "Rewarded".
    static std::string adtypeToShow;

    AdController();
    ~AdController() override;

    // --- Settings (scene document) -------------------------------------------------------
    std::string ANDROID_AppID, IOS_AppID;
    std::string ANDROID_Banner, ANDROID_NativeBanner, ANDROID_Static, ANDROID_Interstitial,
        ANDROID_Rewarded, ANDROID_Rewarded_Interstitial, ANDROID_OPEN_ADS;
    std::string IOS_Banner, IOS_NativeBanner, IOS_Static, IOS_Interstitial, IOS_Rewarded,
        IOS_Rewarded_Interstitial, IOS_OPEN_ADS;
    std::string android_TestingDeviceId, ios_TestingDeviceId;
    bool showLogs = true;
    RewardsMethod rewardMethod = RewardsMethod::EachFrame;
    float delayForGaveReward = 0.25f;
    float delayForNoReward = 0.25f;
    bool showCrossPromotions = false;
    bool showBannerBackground = false;
    bool useRemoteConfig = false;
    bool sendAdPaidEvents = false;
    bool showAdsOnBecomeActive = true;
    bool Active_KeepAcrossScenes = true;
    DeviceSetting deviceSettingMode = DeviceSetting::NONE;
    bool showAndroidIds = false, showIOSIds = false, showTestingSettings = false,
         showBannerSettings = false, showRewardedAdsSettings = false;
    // The count-down panel of the controller's canvas, shown in front of a ready full-screen
    // ad; when its count ends it hides itself and calls ShowAdAfterTheCounter().
    eng::Ref<eng::GameObject> AdsCounterPanel;

    // --- Run-time state --------------------------------------------------------------------
    AdType cur_AdType = AdType::STATIC;
    RemoteValues fetchValue;  // every remote value after a successful fetch, in its order
    std::string RewardedAdTypeToShow;
    std::string deviceModel, deviceGraphicsMemory;  // reported when both are filled in
    eng::Ref<DeviceSettingsManager> remoteDeviceSettings;
    // The analytics manager beside the controller; game code sends its events through it.
    eng::Ref<VantorAnalysisManager> fbhandler;

    bool canShowAds = false;
    bool isFirstAdsFlowdone = false;
    std::vector<AdType> methodstobeloaded;
    int staticAdCount = 1;
    bool isStaticAdBeingRequested = false, isInterstitialAdBeingRequested = false,
         isRewardedAdBeingRequested = false, isRewardedInterstitialAdBeingRequested = false,
         isOpenAdBeingRequested = false, isBannerAdBeingRequested = false,
         isAdaptiveBannerBeingRequested = false, isNativeBannerAdBeingRequested = false;
    bool isStaticAdLoaded = false, isInterstitialLoaded = false, isRewardedAdLoaded = false,
         isRewardedInterstitialLoaded = false;

    // --- Lifecycle ---------------------------------------------------------------------------
    // Created: claims `instance` (a later copy removes itself), creates the device-profile
    // reader, survives scene loads. First frame: keeps the screen awake, starts the probe.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Enabled: its own handlers of the loading screen and the reward outcome are subscribed
    // (once each); disabled: removed.
    void OnEnable() override;
    void OnDisable() override;

    // --- Start-up chain ----------------------------------------------------------------------
    // Applies the device profile and initialises the network (or, without internet, marks
    // the first load flow done at once). Throws when the device profile is malformed.
    void InitializeAdmob();
    bool CanShowLogs() const { return showLogs; }
    // Starts a load of one kind; a value outside the enumeration does nothing.
    void LoadAd(AdType type);
    // A fresh, empty request: every load builds its own.
    static eng::adnet::AdRequest CreateAdRequest();
    // How often the delayed device report has come due in this run.
    int deviceReportCount() const { return deviceReports_; }

    // --- Remote configuration -----------------------------------------------------------
    void FetchFireBase();
    const std::string& getJsonRemoteConfigValue() const { return jsonDefaultValue; }
    // The fetch and device-profile reports of this run, oldest first ("FETCH_COMPLETED",
    // "ONLINE_JSON", ...).
    const std::vector<std::string>& remoteConfigReports() const { return remoteConfigReports_; }

    // --- Device profile -------------------------------------------------------------------
    void OnLowMemory();
    void LowDeviceCheck();
    void LimitDevice();
    void unLimitDevice();

    // --- Static and interstitial slots (requests) ------------------------------------------
    void RequestAndLoadStaticlAd();
    void RequestAndLoadInterstitialAd();
    void RequestStatic() { RequestAndLoadStaticlAd(); }
    void RequestInterstitial() { RequestAndLoadInterstitialAd(); }
    bool IsStaticAdAvailable() const { return staticAd_ != nullptr; }
    bool IsInterstitialAdAvailable() const { return interstitialAd_ != nullptr; }
    void DestroyStaticAd();
    void DestroyInterstitialAd();
    // Show requests: a ready slot arms the count-down, otherwise the cross promotion is
    // offered and the slot loads. The argument is not used.
    void ShowStatic();
    void ShowInterstitial();
    void ShowStaticAd(bool isShowLoading);
    void ShowInterstitialAd(bool isShowLoading);
    bool IsStaticAdIsAvailable() const { return IsStaticAdAvailable(); }
    bool IsInterstitialAdIsAvailable() const { return IsInterstitialAdAvailable(); }
    // The slots' ads (empty when none), for the dispatcher's final show.
    eng::adnet::InterstitialAd* staticAd() const { return staticAd_.get(); }
    eng::adnet::InterstitialAd* interstitialAd() const { return interstitialAd_.get(); }

    // --- Rewarded and rewarded-interstitial slots -----------------------------------------
    // Entries: the player asks for a reward; a fresh load starts and the reward count-down
    // shows (no reachability: the no-internet dialog instead).
    void ShowRewarded();
    void ShowRewardedAd();
    void ShowRewardedInterstitial();
    void ShowRewardedInterstitialAd();
    void ShowRewardedInterstitialAdFunc();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void RequestRewarded() { RequestAndLoadRewardedAd(); }
    void RequestRewardedInterstitial() { RequestAndLoadRewardedInterstitialAd(); }
    bool IsRewardedAdAvailable() const { return rewardedAd_ && rewardedAd_->IsLoaded(); }
    bool IsRewardedAdIsAvailable() const { return IsRewardedAdAvailable(); }
    bool IsRewardedInterstitialAdAvailable() const { return rewardedInterstitialAd_ != nullptr; }
    bool IsRewardedInterstitialAdIsAvailable() const { return IsRewardedInterstitialAdAvailable(); }
    // The slots' ads (empty when none), for the chooser's final show; a rewarded
    // interstitial is shown with RewardedInterstitialRewardHandler().
    eng::adnet::RewardedAd* rewardedAd() const { return rewardedAd_.get(); }
    eng::adnet::RewardedInterstitialAd* rewardedInterstitialAd() const {
        return rewardedInterstitialAd_.get();
    }
    std::function<void(const eng::adnet::Reward&)> RewardedInterstitialRewardHandler();
    bool showNoAdAvailable = true;

    // --- App-open ad ------------------------------------------------------------------------
    // The logo scene's load has no gate; every other load passes the display switch, the
    // internet status, the unit id and the device switch, and none while one is on screen.
    void RequestAppOpenAtStartOfGame();
    void RequestAndLoadOpenAd();
    // Show attempts: on return to the game (banners hidden first) and at first open. Right
    // after another full-screen ad they show nothing and use up the suppression.
    void ShowAdIfAvailable();
    void ShowAppOpenAdAtFirstTimeIfAvailable();
    bool IsAdAvailable() const { return openAd_ != nullptr; }

    // --- Load queue -------------------------------------------------------------------------
    // Admission of a load of `type` once the first load flow is done: while the other
    // family loads it is queued (once) and false is returned; otherwise its entry leaves the
    // queue and the load may start.
    bool AdmitOrDefer(AdType type);
    // A rewarded-family load has finished and the other one is not loading: the queued
    // STATIC, then INTERSTITIAL, leave the queue and are requested.
    void ReleaseAfterRewardedFamilyLoad();
    // The same after an interstitial-family load, for REWARDED then REWARDED_INTERSTITIAL.
    void ReleaseAfterInterstitialFamilyLoad();
    // The queue's kinds joined by commas ("STATIC,REWARDED"), "-" when empty.
    std::string QueueText() const;
    static const char* AdTypeName(AdType type);
    static const char* DeviceSettingName(DeviceSetting setting);

    // --- Show dispatcher (AdControllerDispatch.cpp) ----------------------------------------
    // The one entry for callers: tests whether the kind may show now and hands it to its
    // format, or falls back (cross promotion, another kind, the no-reward dialog, nothing).
    // The int form is for scene buttons; a value outside the enumeration does nothing.
    void ShowAd(AdType type);
    void ShowAd(int type);
    // Shows by AdConstants::currentState (the test screens' entry).
    void ChangeState();
    // Sets the engine's time scale; for scene panels, the framework never calls it.
    void TimeScaleValue(float value);
    // The count-down panel's end: shows the slot adtypeToShow names ("Interstial", "Static",
    // "Rewarded"; any other text shows nothing). Each step clears the slot's in-flight flag,
    // marks the show (no app-open ad at the next return of focus) and shows the slot's ad
    // when it holds one.
    void ShowAdAfterTheCounter();
    void ShowInterstitialAfterCounter();
    void ShowStaticAdAfterCounter();
    void ShowRewardedAdAfterCounter();
    // Copies the loading screen "AdsLoadingUI" under the controller; when it is done it
    // raises adsLoadingUIMethod, and OnAdLoadingComplete asks for the ad of cur_AdType.
    void ShowAdsLoadingUI();
    // The focus handler (AdControllerFocus.cpp). Lost: logged only. Regained: the reward
    // decision when rewards wait for the focus and a rewarded ad has closed, then an app-open
    // ad when the remote switch "New_AppOpen_Ad_Active" is on.
    void OnApplicationFocus(bool hasFocus) override;
    // What the last ShowAd did: the kind asked for, the first test that refused it (null when
    // none did) and what was called in the end (null: nothing). Names are static texts.
    struct ShowDecision {
        AdType kind = AdType::STATIC;
        const char* refusedBy = nullptr;
        const char* fallback = nullptr;
        bool servedAsStatic = false;  // an interstitial moment served by the static slot
        bool capped = false;          // stopped by the frequency cap, nothing in its place
    };
    ShowDecision lastShowDecision;
    // The frequency cap of interstitial and static ads, by the remote switches
    // "New_FullScreenAd_MinIntervalSeconds" and "New_FullScreenAd_MaxPerSession" as they read
    // at each request; it counts for the controller's life (one run of the game).
    FullScreenCap fullScreenCap;
    FullScreenCap::Limits FullScreenCapLimits() const;
    // "INTERSTITIAL: refused by canShowAds -> ShowCrossPromo(false)".
    std::string ShowDecisionText() const;

    // --- Rewarded flow (AdControllerRewardFlow.cpp) ---------------------------------------
    // Scene data (the game writes the question first); true shows the confirmation panel.
    eng::Ref<eng::GameObject> RewardConfirmationPanel, RewardAdsCounter;
    eng::Ref<eng::Label> RewardConfirmationText;
    eng::Ref<eng::GameObject> internetNotAvailable, rewardedAdNotAvailable;
    void ShowRewardedAdWithOrWithoutConfirmatation(bool state);
    void CheckWhichAdToShow();  // the count-down's end
    void DecideForReward();     // a closed show's decision, delayForGaveReward s later
    void RewardUser();          // the outcome's subscribers while enabled
    void DontRewardUser();      // also the confirmation's decline
    void RewardedAdNotAvailable();
    void showNoRewardedAdDialog();  // NoRewardedAdAvailable delayForNoReward s later, once
    void NoRewardedAdAvailable();
    void ShowDialogue(const eng::Ref<eng::GameObject>& dialog);  // 10 s of game time
    // From an accepted show's count-down until its reward is paid or refused, or the fallback
    // has ended the request: the game keeps its reward entries locked meanwhile, as a new
    // request would be cleared by the payment of this one.
    bool RewardedDecisionPending() const { return rewardedDecisionPending_; }

    // --- Cross promotion (AdControllerCrossPromo.cpp) -------------------------------------
    // The promotions' manager on this object, found when the controller is created.
    eng::Ref<CrossPromoManager> crossPromoManager;
    // showCrossPromotions, a manager, and the framework's internet status.
    bool CanShowCrossPromotions() const;
    // Shows the next promotion when CanShowCrossPromotions(); otherwise nothing.
    void ShowCrossPromo(bool isRewarded);

    // --- Rating prompt (AdControllerRating.cpp) -------------------------------------------
    // The review manager on this object, taken when the controller starts.
    eng::Ref<InappReviewManager> iapInstance;
    // Until the player has rated: the native banner goes and the review-dialog hook's opener
    // (promo/RateDialogOpener, if a screen subscribed one) shows the star dialog. The
    // argument is not used.
    void PromptRateMenu(bool ratePopUp);

    // --- Connectivity, logged only ----------------------------------------------------------
    void CheckMyInternet();
    // A parameterless event of this name to the analytics back end of named events.
    void CustomFirebaseEvent(const std::string& text);

    // --- Banners (AdControllerBanners.cpp) ---------------------------------------------------
    // One view per kind: made and loaded at the first show request, afterwards only shown or
    // hidden; a failed load releases it and the next show request makes a new one.
    // Positions are the network's (Top 0, Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4,
    // BottomRight 5, Center 6).
    int banner_Position = 1, adaptiveBannerPosition = 1, nativebannerPosition = 1;
    bool HasSmartbanner = false;
    eng::adnet::AdSize Banner_adSize = eng::adnet::AdSize::Banner();
    std::unique_ptr<eng::adnet::BannerView> bannerView, adaptiveBannerView, nativeBannerView;
    // The frames behind the banners when showBannerBackground is on: the painter already on
    // the controller's object, or a new one, taken when the controller is created.
    eng::Ref<BannerBgManager> bannerBGScript;

    void ShowBannerAd(BannerAdTypes type);
    void ShowBanner() { ShowBannerAd(BannerAdTypes::BANNER); }
    void ShowAdaptivebanner() { ShowBannerAd(BannerAdTypes::ADAPTIVE); }
    void ShowNativebanner() { ShowBannerAd(BannerAdTypes::NATIVE); }
    // Gated by the remote switches "New_Banner_Ad_Active" and "New_BigBanner_Ad_Active".
    void ShowBannerAd();
    void showNativeBannerAd();
    void ShowAdaptiveBannerAd() { ShowBannerAd(BannerAdTypes::ADAPTIVE); }
    // Hide keeps the view (and its load) for a later show; destroy releases it and clears the
    // kind's in-flight flag, so the next show request loads a new view.
    void HideBannerAd(BannerAdTypes type);
    void HideBannerAd() { HideBannerAd(BannerAdTypes::BANNER); }
    void Hidebanner() { HideBannerAd(BannerAdTypes::BANNER); }
    void HideAdaptiveBannerAd() { HideBannerAd(BannerAdTypes::ADAPTIVE); }
    void HideAdaptivebanner() { HideBannerAd(BannerAdTypes::ADAPTIVE); }
    void hideNativeBannerAd() { HideBannerAd(BannerAdTypes::NATIVE); }
    void HideNativebanner() { HideBannerAd(BannerAdTypes::NATIVE); }
    void DestroyBannerAd(BannerAdTypes type);
    void DestroyBanner() { DestroyBannerAd(BannerAdTypes::BANNER); }
    void DestroyAdatvebanner() { DestroyBannerAd(BannerAdTypes::ADAPTIVE); }
    void DestroyNativebanner() { DestroyBannerAd(BannerAdTypes::NATIVE); }
    bool IsBannerAdAvailable() const { return bannerView != nullptr; }
    bool IsAdmobBannerAvailable() const { return bannerView != nullptr; }
    bool IsAdaptiveBannerAdAvailable() const { return adaptiveBannerView != nullptr; }
    bool IsAdmobAdaptiveBannerAvailable() const { return adaptiveBannerView != nullptr; }
    bool IsNativeBannerAdAvailable() const { return nativeBannerView != nullptr; }
    bool IsAdmobNativeBannerAvailable() const { return nativeBannerView != nullptr; }
    // Request a kind, or show again the view it already holds without a new load.
    void RequestBannerAd();
    void RequestAdaptiveBannerAd();
    void RequestNativeBannerAd(int width = 0, int adaptivBanner_Pos = 0);  // both ignored
    // The view alone; the frame behind it is left as it is.
    void DestroyAdmobBannerAd();
    void DestroyAdmobAdaptiveAd();
    void DestroyAdmobNativeAd();
    void HideAdmobBannerAd();
    void HideAdmobAdaptiveBannerAd();
    void HideAdmobNativeAd();

    static void Reflect(eng::TypeBuilder<AdController>& t);
    static void ResetStatics();

private:
    // Creation and lifecycle (AdController.cpp).
    void CreateDeviceSettingsReader();
    // The promotions' and the rating prompt's way into this controller
    // (AdControllerCrossPromo.cpp).
    void AttachPromotions();
    void DetachPromotions();
    void EnsureMainThreadDispatcher();
    // Made on the main thread, called from any thread: runs work on the main thread while
    // this controller lives.
    using MainThreadWork = std::function<void(AdController&)>;
    std::function<void(MainThreadWork)> MainThreadPoster();
    eng::adnet::AdNetworkClient* Network() const;
    eng::RemoteConfig* RemoteConfigService() const;

    // Dispatcher (AdControllerDispatch.cpp).
    void ShowStaticKind();
    // The loading screen's end (subscribed to adsLoadingUIMethod while enabled).
    void OnAdLoadingComplete();

    // Start-up steps (AdControllerStartup.cpp).
    void OnInternetProcessComplete(VantorInternetAvailability::ConnectionResult result);
    void HandleInitCompleteAction(const eng::adnet::InitializationStatus& status);
    void LoadAds();
    eng::Task LoadingAds();
    eng::Task WaitAndLogAnalytics(float delay);
    bool Queued(AdType type) const;
    void TakeOffQueue(AdType type);

    // Remote configuration (AdControllerRemoteConfig.cpp).
    void FetchDataAsync();
    void FetchComplete(const eng::FetchTask& task);
    void FetchKeysFromFirebase();
    eng::RemoteConfig& RemoteConfigOrThrow() const;
    // The outcome reports of the fetch and of the device-profile choice, kept in order for
    // the analytics manager (which sends them once it joins the framework).
    void FetchReport(const std::string& name);
    void DeviceJsonReport(const std::string& name);

    // Device profile (AdControllerDevice.cpp).
    void ApplyDeviceProfile();
    void SubscribeLowMemory();
    void UnsubscribeLowMemory();

    // Slots (AdControllerInterstitial.cpp). Each request numbers its ad; callbacks run on the
    // main thread and are dropped when their ad is no longer the slot's.
    using SlotCallback = void (AdController::*)(unsigned serial);
    using PaidCallback = void (AdController::*)(unsigned serial, const eng::adnet::AdValue&);
    struct InterstitialCallbacks {
        SlotCallback loaded, failed, showing, showFailed, closed;
        PaidCallback paid;
    };
    void Callback_StaticAdLoaded(unsigned serial);
    void Callback_StaticAdLoadFailed(unsigned serial);
    void Callback_StaticAdShowing(unsigned serial);
    void Callback_StaticAdShowingFailed(unsigned serial);
    void Callback_StaticAdClosed(unsigned serial);
    void Callback_StaticAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    void Callback_InterstitialAdLoaded(unsigned serial);
    void Callback_InterstitialAdLoadFailed(unsigned serial);
    void Callback_InterstitialAdShowing(unsigned serial);
    void Callback_InterstitialAdShowingFailed(unsigned serial);
    void Callback_InterstitialAdClosed(unsigned serial);
    void Callback_InterstitialAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    void AfterStaticLoad();
    void AfterInterstitialLoad();
    std::unique_ptr<eng::adnet::InterstitialAd> NewInterstitial(const std::string& unitId,
                                                                unsigned serial,
                                                                const InterstitialCallbacks& cb);
    // Analytics of a show and of a paid impression, when the manager exists.
    static PaidImpression PaidImpressionOf(const eng::adnet::FullScreenAd* ad,
                                           const eng::adnet::AdValue& value);
    static void ReportPaid(const char* kind, const eng::adnet::FullScreenAd* ad,
                           const eng::adnet::AdValue& value);
    static void ReportShowing(const char* kind);
    // Shows the count-down panel in front of a ready full-screen ad (the dispatcher's).
    void EnableCounterBeforeAd();

    // Rewarded slots (AdControllerRewarded.cpp). The rewarded interstitial's serial numbers
    // its load; the object arrives with the completion.
    std::function<void()> Relay(unsigned serial, SlotCallback step);
    void RewardedInterstitialAdLoadCallback(unsigned serial,
                                            std::unique_ptr<eng::adnet::RewardedInterstitialAd> ad,
                                            bool failed);
    void Callback_RewardedAdLoaded(unsigned serial);
    void Callback_RewardedAdLoadFailed(unsigned serial);
    void Callback_RewardedAdShowing(unsigned serial);
    void Callback_RewardedAdShowingFailed(unsigned serial);
    void Callback_RewardedAdClosed(unsigned serial);
    void Callback_RewardedAdEarnedReward(unsigned serial);
    void Callback_RewardedAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    void Callback_RewardedInterstitialAdLoaded();
    void Callback_RewardedInterstitialAdLoadFailed();
    void Callback_RewardedInterstitialAdShowing(unsigned serial);
    void Callback_RewardedInterstitialAdShowingFailed(unsigned serial);
    void Callback_RewardedInterstitialAdClosed(unsigned serial);
    void Callback_RewardedInterstitialAdEarnedReward();
    void Callback_RewardedInterstitialAdPaidEvents(unsigned serial,
                                                   const eng::adnet::AdValue& value);
    void DropRewardedInterstitial();
    // The chooser's shows of the two slots.
    void ShowRewardedSlot();
    void ShowRewardedInterstitialSlot();
    void AfterRewardedLoad();
    void AfterRewardedInterstitialLoad();
    // Rewarded flow (AdControllerRewardFlow.cpp): a closed show is owed one decision.
    void PostRewardDecision();
    void ShowRewardAdsCounter();
    eng::Task RewardDecisionTask();
    eng::Task NoRewardedAdTask();
    // A dialog's copy, removed after its time in game time (a paused game keeps it up).
    eng::Task RemoveDialogueLater(eng::Ref<eng::GameObject> copy);
    bool rewardDecisionOwed_ = false;
    bool rewardedDecisionPending_ = false;
    eng::TaskHandle noRewardedTask_;
    std::unique_ptr<eng::adnet::RewardedAd> rewardedAd_;
    std::unique_ptr<eng::adnet::RewardedInterstitialAd> rewardedInterstitialAd_;
    std::unique_ptr<eng::adnet::RewardedInterstitialAd> spentRewardedInterstitial_;
    unsigned rewardedSerial_ = 0, rewardedInterstitialSerial_ = 0;
    // From a show of the slot's ad until its close (or failed show): a load request of that
    // kind does nothing meanwhile, as it would destroy the ad the player is watching.
    bool rewardedOnScreen_ = false, rewardedInterstitialOnScreen_ = false;

    // App-open ad (AdControllerAppOpen.cpp). Each show numbers its callbacks; the object on
    // screen is kept alive until its show ends even when a new load replaces it.
    void StartOpenAdLoad();
    void LoadOpenAdCallBack(std::unique_ptr<eng::adnet::AppOpenAd> appOpenAd, bool failed);
    void Callback_OpenAdLoaded();
    void Callback_OpenAdLoadFailed();
    bool TryShowOpenAd(bool hideBanners);
    void Callback_OpenAdAdShowing(unsigned serial);
    void Callback_OpenAdShowingFailed(unsigned serial);
    void Callback_OpenAdClosed(unsigned serial);
    void CallBack_OpenAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    void EndOpenAdShow();
    void HideBannersBeforeOpenAd();
    std::unique_ptr<eng::adnet::AppOpenAd> openAd_;
    std::unique_ptr<eng::adnet::AppOpenAd> spentOpenAd_;
    const eng::adnet::AppOpenAd* shownOpenAd_ = nullptr;
    unsigned openAdSerial_ = 0;

    // Banners (AdControllerBanners.cpp). Each new view is numbered; its callbacks run on the
    // main thread and are dropped once the kind holds another view (or none).
    using BannerCallback = void (AdController::*)(unsigned serial);
    using BannerPaidCallback = void (AdController::*)(unsigned serial,
                                                      const eng::adnet::AdValue& value);
    struct BannerCallbacks {
        BannerCallback loaded, failed, showing;
        BannerPaidCallback paid;
    };
    std::unique_ptr<eng::adnet::BannerView>& BannerViewOf(BannerAdTypes type);
    void AttachBannerBackground();
    // The frame painter, or null when frames are off.
    BannerBgManager* Painter();
    // The painter when the network is reachable (frames are measured only then).
    BannerBgManager* PainterWhenReachable();
    void HideView(BannerAdTypes type);
    void DestroyView(BannerAdTypes type);
    void ClearFrame(BannerAdTypes type);
    bool CurrentBanner(BannerAdTypes type, unsigned serial);
    // The view of a new request, made with the kind's callbacks and already loading.
    void CreateBanner(BannerAdTypes type, const std::string& unitId, const eng::adnet::AdSize& size,
                      int position, const BannerCallbacks& callbacks);
    void SendBannerPaid(BannerAdTypes type, const eng::adnet::AdValue& value);
    void Callback_BannerAdLoaded(unsigned serial);
    void Callback_BannerAdLoadFailed(unsigned serial);
    void Callback_BannerAdShowing(unsigned serial);
    void Callback_BannerAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    void Callback_AdaptiveBannerAdLoaded(unsigned serial);
    void Callback_AdaptiveBannerAdLoadFailed(unsigned serial);
    void Callback_AdaptiveBannerAdShowing(unsigned serial);
    void Callback_AdaptiveBannerPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    void Callback_NativeBannerAdLoaded(unsigned serial);
    void Callback_NativeBannerAdLoadFailed(unsigned serial);
    void Callback_NativeBannerAdShowing(unsigned serial);
    void Callback_NativeBannerAdPaidEvent(unsigned serial, const eng::adnet::AdValue& value);
    unsigned bannerSerial_ = 0, adaptiveSerial_ = 0, nativeSerial_ = 0;

    std::string remoteConfigJsonVariablsName;
    std::string jsonDefaultValue;
    bool duplicate_ = false;
    eng::DeviceInfo* lowMemoryDevice_ = nullptr;  // where the warning is subscribed
    int lowMemoryHandler_ = 0;                    // its subscription, 0 when none
    int deviceReports_ = 0;
    std::vector<std::string> remoteConfigReports_;
    std::unique_ptr<eng::adnet::InterstitialAd> staticAd_;
    std::unique_ptr<eng::adnet::InterstitialAd> interstitialAd_;
    unsigned staticSerial_ = 0, interstitialSerial_ = 0;  // of the slot's current ad
};
