/*
 * Exercises the controller's three banner kinds (plain, adaptive and native) on the booted game
 * with a simulated ad network. A show request creates a view and loads it, the view displays
 * itself when the load succeeds, and the hooks, log lines and request counts reveal what happened.
 * Hiding keeps the view and its load, while destroying drops both, so the next show starts over.
 * The hooks are static, which is why the fixture removes its handlers after each test.
 */
#include <string>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "platform/core/GameObject.h"

using eng::adnet::AdFormat;
using Kind = AdController::BannerAdTypes;

namespace {

// Counters at file level, raised by plain functions: Remove is then given the same function
// pointer as Add.
int bannerSuccesses = 0;
int nativeShows = 0;
int bannerFailures = 0;
void CountBannerSuccess() {
    ++bannerSuccesses;
}
void CountNativeShow() {
    ++nativeShows;
}
void CountBannerFailure() {
    ++bannerFailures;
}

// The booted game with its controller online; the banner kinds are asked for by hand.
class AdControllerBannersTest : public AdControllerFixture {
protected:
    void SetUp() override {
        // The counts outlive a test, so they start from zero before the hooks are attached and the
        // game is launched.
        bannerSuccesses = nativeShows = bannerFailures = 0;
        AdEventHooks::bannerLoadingSuccessfulMethod.Add(&CountBannerSuccess);
        AdEventHooks::nativeBannerShowMethod.Add(&CountNativeShow);
        AdEventHooks::bannerLoadingFailedMethod.Add(&CountBannerFailure);
        SetField("sendAdPaidEvents", "true");
        Launch();
        RunUntil(8.0);
        // Banner requests are refused without internet, so a failed boot is reported here and not
        // as a missing banner later.
        ASSERT_TRUE(AdConstants::GetInternetStatus());
    }
    void TearDown() override {
        AdEventHooks::bannerLoadingSuccessfulMethod.Remove(&CountBannerSuccess);
        AdEventHooks::nativeBannerShowMethod.Remove(&CountNativeShow);
        AdEventHooks::bannerLoadingFailedMethod.Remove(&CountBannerFailure);
        AdControllerFixture::TearDown();
    }
    // The simulated network's drawing of a banner is on the screen.
    bool Shown(const std::string& name) {
        // Looks through all objects of the name, since an inactive one may stand beside the one on
        // screen.
        for (eng::GameObject* o : world().FindAllByName(name))
            if (o->activeInHierarchy())
                return true;
        return false;
    }
};

}  // namespace

TEST_F(AdControllerBannersTest, AShowRequestLoadsOneViewThatShowsItselfAndReports) {
    ads().ShowBanner();
    // True before the load has finished: it tells that a view exists, not that an ad is ready.
    ASSERT_TRUE(ads().IsBannerAdAvailable());
    EXPECT_TRUE(ads().isBannerAdBeingRequested);
    EXPECT_TRUE(Logged("------ REQUESTING BANNER AD -------"));
    EXPECT_EQ(Requests(AdFormat::Banner), 1);
    EXPECT_EQ(ads().Banner_adSize, eng::adnet::AdSize::Banner());

    ads().ShowBanner();  // while the load is in flight: no second view
    EXPECT_EQ(Requests(AdFormat::Banner), 1);

    RunFor(2.0);
    EXPECT_FALSE(ads().isBannerAdBeingRequested);
    EXPECT_TRUE(Logged("------ BANNER AD LOADED -------"));
    EXPECT_EQ(bannerSuccesses, 1);
    EXPECT_TRUE(Shown("TestBanner"));
}

TEST_F(AdControllerBannersTest, AHiddenViewIsShownAgainWithoutANewLoad) {
    // This entry point asks the remote switch first, whereas ShowNativebanner below does not and
    // loads with the switch off.
    ads().showNativeBannerAd();
    EXPECT_FALSE(ads().IsNativeBannerAdAvailable()) << "the remote switch is off by default";

    ads().ShowNativebanner();
    RunFor(2.0);
    ASSERT_TRUE(ads().IsNativeBannerAdAvailable());
    EXPECT_EQ(nativeShows, 1);
    EXPECT_TRUE(Logged("------ NATIVE BANNER AD LOADED -------"));

    ads().hideNativeBannerAd();
    RunFor(0.1);
    EXPECT_FALSE(Shown("TestNativeBanner"));
    EXPECT_TRUE(ads().IsNativeBannerAdAvailable());

    ads().ShowNativebanner();
    RunFor(0.5);
    EXPECT_TRUE(Shown("TestNativeBanner"));
    EXPECT_EQ(Requests(AdFormat::Native), 1);
    // The hook counts shows, not loads: it has risen to 2 while the requests stay at 1.
    EXPECT_EQ(nativeShows, 2);
}

// Destroying takes effect at once, and availability returns with the new view, before a frame has
// run. The second request proves that the old view was not reused.
TEST_F(AdControllerBannersTest, DestroyingReleasesTheViewAndTheNextShowMakesANewOne) {
    ads().ShowAdaptivebanner();
    RunFor(2.0);
    ASSERT_TRUE(ads().IsAdaptiveBannerAdAvailable());
    EXPECT_TRUE(Logged("------ ADAPTIVE BANNER AD LOADED -------"));
    EXPECT_TRUE(ads().adaptiveBannerView->GetAdSize().IsAdaptive());

    ads().DestroyAdatvebanner();
    EXPECT_FALSE(ads().IsAdaptiveBannerAdAvailable());
    ads().ShowAdaptiveBannerAd();
    EXPECT_TRUE(ads().IsAdaptiveBannerAdAvailable());
    EXPECT_EQ(Requests(AdFormat::Adaptive), 2);
}

TEST_F(AdControllerBannersTest, HidingKeepsTheLoadAndDestroyingDuringItLetsTheNextShowLoad) {
    // A whole second of latency keeps the first load in flight through the hide, show and destroy
    // calls, which run without a frame between them.
    network().SetLatency(AdFormat::Banner, 1.0);
    ads().ShowBanner();
    ads().HideBannerAd();
    ads().ShowBanner();
    EXPECT_EQ(Requests(AdFormat::Banner), 1) << "a hidden view keeps loading";
    ads().DestroyBanner();
    // Twice the latency, so the destroyed view's load would have reported by now.
    RunFor(2.0);
    EXPECT_FALSE(Logged("------ BANNER AD LOADED -------")) << "a released view answers nothing";
    EXPECT_EQ(bannerSuccesses, 0);
    ads().ShowBanner();
    RunFor(2.0);
    // The destroyed load must not leave the controller believing that a request is still running,
    // or this show would be swallowed like the repeated one above. Two requests, one success.
    EXPECT_EQ(Requests(AdFormat::Banner), 2);
    EXPECT_EQ(bannerSuccesses, 1);
    EXPECT_TRUE(ads().IsBannerAdAvailable());
}

// A failed load drops the view and clears the request flag, leaving the controller in the state
// from which a new show can load.
TEST_F(AdControllerBannersTest, AFailedLoadReleasesTheViewAndRaisesTheHook) {
    network().SetFill(AdFormat::Banner, false);
    ads().ShowBanner();
    RunFor(2.0);
    EXPECT_TRUE(Logged("------ LOAD FAILED BANNER AD -------"));
    EXPECT_FALSE(ads().IsBannerAdAvailable());
    EXPECT_FALSE(ads().isBannerAdBeingRequested);
    EXPECT_EQ(bannerFailures, 1);
}

TEST_F(AdControllerBannersTest, NothingIsRequestedWhenAGateIsClosed) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and get the
        // controller as their argument.
        void (*close)(AdController&);
    };
    const Case cases[] = {
        {"device switch", [](AdController&) { AdConstants::showBannerAd = false; }},
        {"unit id", [](AdController& c) { c.ANDROID_Banner.clear(); }},
        {"display switch", [](AdController&) { AdConstants::disableAds(); }},
        {"internet", [](AdController&) { AdConstants::isInternetAvaialble = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case closes its one gate on a freshly booted game, after the boot has opened the
        // others.
        Launch();
        RunUntil(8.0);
        c.close(ads());
        ads().ShowBanner();
        EXPECT_FALSE(ads().IsBannerAdAvailable());
        EXPECT_EQ(Requests(AdFormat::Banner), 0);
        // Both switches are static, so they are opened again here to keep one case's closed gate
        // from standing in for the next one's.
        AdConstants::showBannerAd = true;
        AdConstants::EnableAds();
    }
}

TEST_F(AdControllerBannersTest, PaidImpressionsAreLoggedEvenWithoutLogs) {
    ads().showLogs = false;
    // Amounts are in millionths of the currency: 1500 is 0.0015 USD and 700 is 0.0007 USD. They
    // are set before the show because the impression comes with it.
    network().SetPaid(AdFormat::Banner, {1500, "USD", eng::adnet::PrecisionType::Precise});
    network().SetPaid(AdFormat::Native, {700, "USD", eng::adnet::PrecisionType::Estimated});
    ads().ShowBanner();
    ads().ShowNativebanner();
    RunFor(2.0);
    // Proves that showLogs really silences the ordinary lines, which makes the two paid lines
    // below meaningful.
    EXPECT_FALSE(Logged("------ BANNER AD LOADED -------"));
    EXPECT_TRUE(Logged("------ PAID EVENT BannerAd -------"));
    EXPECT_TRUE(Logged("------ PAID EVENT NATIVE BANNER -------"));
}
