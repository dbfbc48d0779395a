/*
 * Ties the advertisement controller to the life of its scene object and to the services around it.
 * Awake settles which controller is the live one and installs process-wide hooks, OnEnable and
 * OnDisable connect the reward and loading events, and Start asks for the internet answer.
 * Callbacks that may come late go through the static instance or a Ref, which they test before
 * use. The remaining methods route load requests by ad type, pass work to the main thread and
 * register what scene data can name.
 */
#include "ads/controller/AdController.h"

#include <exception>

#include "ads/connectivity/InternetCheck.h"
#include "ads/connectivity/Network.h"
#include "ads/device/DeviceProfileReports.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/util/AdConstants.h"
#include "ads/util/MainThreadDispatcherHost.h"
#include "analytics/VantorAnalysisManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "promo/InappReviewManager.h"

// Set by Awake and cleared by OnDestroy or ResetStatics. The hooks read it afresh on each call, so
// it may be null whenever they run.
AdController* AdController::instance = nullptr;
// ResetStatics restores this same text; change both together, or a reset will differ from a fresh
// start.
std::string AdController::adtypeToShow = "Interstial";

AdController::AdController() = default;

// Runs for a duplicate too, whose OnDestroy returns early, so both calls must cope with a
// controller that never loaded an ad.
AdController::~AdController() {
    DestroyStaticAd();
    DestroyInterstitialAd();
}

void AdController::Awake() {
    if (instance && instance != this) {
        // A copy placed in a later scene: the first controller keeps every piece of state.
        duplicate_ = true;
        // The flag is set before this call because OnEnable and OnDestroy may still run on this
        // copy, and they must leave the first controller's state alone.
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    // The revenue report reads the paid-events setting of the live controller, and the
    // device profile's reports go to the analytics manager while there is one.
    VantorAnalysisManager::sendAdPaidEvents = [] {
        // Gives false once the controller is gone, so the hook can stay installed after OnDestroy.
        return AdController::instance && AdController::instance->sendAdPaidEvents;
    };
    // Captures no controller and therefore does not depend on this one staying alive. A report
    // made while there is no analytics manager is dropped.
    DeviceProfileReports::SetSink([](const std::string& name) {
        if (VantorAnalysisManager::Instance)
            VantorAnalysisManager::Instance->sendRemoteConfigDeviceAnalytics(name);
    });
    // Switching ads off (or rating the game) takes the standard banner down at once.
    AdConstants::destroyStandardBanner = [] {
        if (AdController::instance)
            AdController::instance->DestroyBannerAd(BannerAdTypes::BANNER);
    };
    CreateDeviceSettingsReader();
    AttachBannerBackground();
    AttachPromotions();
    // Without this setting the controller goes with its scene, and OnDestroy then frees the
    // instance for another copy.
    if (Active_KeepAcrossScenes)
        world().DontDestroyOnLoad(&gameObject());
}

void AdController::OnDestroy() {
    // A duplicate left Awake before installing hooks or attaching promotions, so it has nothing to
    // undo.
    if (duplicate_)
        return;
    // Only the live controller clears these two, so one that has been replaced cannot remove its
    // successor's banner hook.
    if (instance == this) {
        instance = nullptr;
        AdConstants::destroyStandardBanner = nullptr;
    }
    DetachPromotions();
    UnsubscribeLowMemory();
}

void AdController::OnEnable() {
    if (duplicate_)
        return;
    // Each handler is removed before it is added, which leaves one entry even if OnEnable runs
    // twice without OnDisable between. With two entries, a single reward event would call
    // RewardUser twice.
    adsLoadingUIMethod.Remove({this, &AdController::OnAdLoadingComplete});
    adsLoadingUIMethod.Add({this, &AdController::OnAdLoadingComplete});
    gaveRewardMethod.Remove({this, &AdController::RewardUser});
    gaveRewardMethod.Add({this, &AdController::RewardUser});
    cancelRewardedAdMethod.Remove({this, &AdController::DontRewardUser});
    cancelRewardedAdMethod.Add({this, &AdController::DontRewardUser});
    noRewardedVideoMethod.Remove({this, &AdController::RewardedAdNotAvailable});
    noRewardedVideoMethod.Add({this, &AdController::RewardedAdNotAvailable});
}

// Needs no test for a duplicate: such a copy added no handlers, so the removals match nothing.
void AdController::OnDisable() {
    adsLoadingUIMethod.Remove({this, &AdController::OnAdLoadingComplete});
    gaveRewardMethod.Remove({this, &AdController::RewardUser});
    cancelRewardedAdMethod.Remove({this, &AdController::DontRewardUser});
    noRewardedVideoMethod.Remove({this, &AdController::RewardedAdNotAvailable});
}

void AdController::Start() {
    iapInstance = gameObject().GetComponent<InappReviewManager>();
    // The screen never dims while the game runs; the engine has no sleep timeout to lift.
    eng::Ref<AdController> self(this);
    // The answer may come inside this call or seconds later: a site that times out takes about 7 +
    // 2 = 9 seconds, the request limit plus the settling wait. The controller may be destroyed
    // meanwhile, so the callback holds a Ref and drops the answer if it has gone.
    VantorInternetAvailability::Network::IsAvailable(
        world(), [self](VantorInternetAvailability::ConnectionResult result) {
            if (self)
                self->OnInternetProcessComplete(result);
        });
}

// The result goes to the log and not to OnInternetProcessComplete. A cycle started here still
// counts as the running one for other callers of Network.
void AdController::CheckMyInternet() {
    InternetCheck::CheckMyInternet(world());
}

void AdController::CreateDeviceSettingsReader() {
    // The stored resource's copy under the controller; without it (a build that lacks the
    // resource, or holds a broken one) the device profile is skipped and every format stays on.
    try {
        eng::GameObject* holder = world().Instantiate(DeviceSettingsManager::kResourceName);
        // As a child, the copy is kept across scenes or removed together with the controller.
        holder->SetParent(&gameObject());
        // A resource that lacks the component throws nothing and leaves this empty, so readers
        // have to test it.
        remoteDeviceSettings = holder->GetComponent<DeviceSettingsManager>();
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());
    }
}

// Can be called repeatedly: an existing host ends the call, so no second one is made beside it.
void AdController::EnsureMainThreadDispatcher() {
    if (world().FindObjectOfType<MainThreadDispatcherHost>(true))
        return;
    try {
        world().Instantiate(MainThreadDispatcherHost::kResourceName);
    } catch (const std::exception& e) {
        eng::Log::Error(e.what());  // the world's own queue still runs the handed-over work
    }
}

// Wraps work for the controller so that it runs from the world's queue instead of inside the
// caller. The returned function may outlive the controller but not the world, because it holds the
// dispatcher by plain pointer.
std::function<void(AdController::MainThreadWork)> AdController::MainThreadPoster() {
    eng::Ref<AdController> self(this);
    // Fetched now, since the controller may no longer exist when the returned function is called.
    eng::MainThreadDispatcher* dispatcher = &world().dispatcher();
    return [self, dispatcher](MainThreadWork work) {
        dispatcher->Post([self, work = std::move(work)] {
            // Tested when the queue runs the work, not when it is posted, because the controller
            // can be destroyed between the two.
            if (self)
                work(*self);
        });
    };
}

eng::adnet::AdNetworkClient* AdController::Network() const {
    return world().services().adNetwork;
}

// Can be null, as RemoteSwitch also allows for, so callers test the result before using it.
eng::RemoteConfig* AdController::RemoteConfigService() const {
    return world().services().remoteConfig;
}

// Sets nothing on the builder, so requests made here differ in no option from one ad format to
// another.
eng::adnet::AdRequest AdController::CreateAdRequest() {
    return eng::adnet::AdRequest::Builder().Build();
}

// Each type has its own request method, and a value outside the enum loads nothing. A new AdType
// needs a case both here and in AdTypeName.
void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::STATIC:
            RequestAndLoadStaticlAd();
            break;
        case AdType::INTERSTITIAL:
            RequestAndLoadInterstitialAd();
            break;
        case AdType::REWARDED:
            RequestAndLoadRewardedAd();
            break;
        case AdType::REWARDED_INTERSTITIAL:
            RequestAndLoadRewardedInterstitialAd();
            break;
        case AdType::OPEN_AD:
            RequestAndLoadOpenAd();
            break;
    }
}

const char* AdController::AdTypeName(AdType type) {
    switch (type) {
        case AdType::STATIC:
            return "STATIC";
        case AdType::INTERSTITIAL:
            return "INTERSTITIAL";
        case AdType::REWARDED:
            return "REWARDED";
        case AdType::REWARDED_INTERSTITIAL:
            return "REWARDED_INTERSTITIAL";
        case AdType::OPEN_AD:
            return "OPEN_AD";
    }
    return "";
}

// Joins the waiting types in queue order, for example "STATIC,REWARDED". An empty queue gives "-",
// so the text is never blank.
std::string AdController::QueueText() const {
    if (methodstobeloaded.empty())
        return "-";
    std::string text;
    for (AdType t : methodstobeloaded) {
        // The comma goes before each name except the first, which relies on AdTypeName returning
        // non-empty text for queued types.
        if (!text.empty())
            text += ",";
        text += AdTypeName(t);
    }
    return text;
}

// Lets the next controller's Awake take the live role instead of marking itself a duplicate. The
// hooks from Awake stay installed, but those that need a controller find none and do nothing.
void AdController::ResetStatics() {
    instance = nullptr;
    adtypeToShow = "Interstial";
}

void AdController::CustomFirebaseEvent(const std::string& text) {
    // With no handler assigned, the event is dropped without a log line.
    if (fbhandler)
        fbhandler->CustomEvent(text);
}

namespace eng {

// The reward method as its member name ("OnFocusRegained") or its number.
template <>
struct FieldCodec<AdController::RewardsMethod> {
    // This specialisation has to stand before Reflect, where registering rewardMethod makes use of
    // it.
    static void Read(const nlohmann::json& j, AdController::RewardsMethod& out, LoadContext& ctx) {
        // A name becomes a value by its place in this list, so the order must follow the
        // enumerators.
        static const char* const names[] = {"EachFrame", "OnFocusRegained", "OnGaveReward"};
        ReadEnumByName(j, out, names, ctx);
    }
};

}  // namespace eng

// The texts are the keys by which stored scenes find these members, so a renamed C++ member must
// keep its old text, unusual spellings such as "remoteConfigJsonVariablsName" included. The cast
// at ShowAd picks the overload that takes an int, because the bare name would be ambiguous.
void AdController::Reflect(eng::TypeBuilder<AdController>& t) {
    t.Field("ANDROID_AppID", &AdController::ANDROID_AppID)
        .Field("fbhandler", &AdController::fbhandler)
        .Field("IOS_AppID", &AdController::IOS_AppID)
        .Field("ANDROID_Banner", &AdController::ANDROID_Banner)
        .Field("ANDROID_NativeBanner", &AdController::ANDROID_NativeBanner)
        .Field("ANDROID_Static", &AdController::ANDROID_Static)
        .Field("ANDROID_Interstitial", &AdController::ANDROID_Interstitial)
        .Field("ANDROID_Rewarded", &AdController::ANDROID_Rewarded)
        .Field("ANDROID_Rewarded_Interstitial", &AdController::ANDROID_Rewarded_Interstitial)
        .Field("ANDROID_OPEN_ADS", &AdController::ANDROID_OPEN_ADS)
        .Field("IOS_Banner", &AdController::IOS_Banner)
        .Field("IOS_NativeBanner", &AdController::IOS_NativeBanner)
        .Field("IOS_Static", &AdController::IOS_Static)
        .Field("IOS_Interstitial", &AdController::IOS_Interstitial)
        .Field("IOS_Rewarded", &AdController::IOS_Rewarded)
        .Field("IOS_Rewarded_Interstitial", &AdController::IOS_Rewarded_Interstitial)
        .Field("IOS_OPEN_ADS", &AdController::IOS_OPEN_ADS)
        .Field("android_TestingDeviceId", &AdController::android_TestingDeviceId)
        .Field("ios_TestingDeviceId", &AdController::ios_TestingDeviceId)
        .Field("showLogs", &AdController::showLogs)
        .Field("rewardMethod", &AdController::rewardMethod)
        .Field("delayForGaveReward", &AdController::delayForGaveReward)
        .Field("delayForNoReward", &AdController::delayForNoReward)
        .Field("RewardConfirmationPanel", &AdController::RewardConfirmationPanel)
        .Field("RewardConfirmationText", &AdController::RewardConfirmationText)
        .Field("RewardAdsCounter", &AdController::RewardAdsCounter)
        .Field("internetNotAvailable", &AdController::internetNotAvailable)
        .Field("rewardedAdNotAvailable", &AdController::rewardedAdNotAvailable)
        .Method("CheckWhichAdToShow", &AdController::CheckWhichAdToShow)
        .Method("DontRewardUser", &AdController::DontRewardUser)
        .Field("showCrossPromotions", &AdController::showCrossPromotions)
        .Field("showBannerBackground", &AdController::showBannerBackground)
        .Field("banner_Position", &AdController::banner_Position)
        .Field("adaptiveBannerPosition", &AdController::adaptiveBannerPosition)
        .Field("nativebannerPosition", &AdController::nativebannerPosition)
        .Field("HasSmartbanner", &AdController::HasSmartbanner)
        .Field("useRemoteConfig", &AdController::useRemoteConfig)
        .Field("sendAdPaidEvents", &AdController::sendAdPaidEvents)
        .Field("showAdsOnBecomeActive", &AdController::showAdsOnBecomeActive)
        .Field("Active_KeepAcrossScenes", &AdController::Active_KeepAcrossScenes)
        .Field("remoteConfigJsonVariablsName", &AdController::remoteConfigJsonVariablsName)
        .Field("jsonDefaultValue", &AdController::jsonDefaultValue)
        .Field("AdsCounterPanel", &AdController::AdsCounterPanel)
        .Method("InitializeAdmob", &AdController::InitializeAdmob)
        .Method("CheckMyInternet", &AdController::CheckMyInternet)
        .Method("LowDeviceCheck", &AdController::LowDeviceCheck)
        .Method("LimitDevice", &AdController::LimitDevice)
        .Method("unLimitDevice", &AdController::unLimitDevice)
        .Method("RequestStatic", &AdController::RequestStatic)
        .Method("RequestInterstitial", &AdController::RequestInterstitial)
        .Method("ShowAd", static_cast<void (AdController::*)(int)>(&AdController::ShowAd))
        .Method("ChangeState", &AdController::ChangeState)
        .Method("TimeScaleValue", &AdController::TimeScaleValue)
        .Method("ShowAdAfterTheCounter", &AdController::ShowAdAfterTheCounter)
        .Method("ShowInterstitialAfterCounter", &AdController::ShowInterstitialAfterCounter)
        .Method("ShowStaticAdAfterCounter", &AdController::ShowStaticAdAfterCounter)
        .Method("ShowRewardedAdAfterCounter", &AdController::ShowRewardedAdAfterCounter)
        .Method("ShowAdsLoadingUI", &AdController::ShowAdsLoadingUI)
        .Method("ShowRewardedAdWithOrWithoutConfirmatation",
                &AdController::ShowRewardedAdWithOrWithoutConfirmatation)
        .Method("PromptRateMenu", &AdController::PromptRateMenu);
}
