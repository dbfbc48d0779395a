/*
 * Runs the ad controller with its promotion manager and checks the dialog that stands in for an
 * ad: when it opens, where it sits, how its countdown runs and what its closing raises. SetUp
 * plays the first load flow and then leaves both interstitial slots empty, so that a request for
 * an ad falls through to a promotion. Tests reach the dialog through the manager, close it by its
 * button and read the outcome from counters fed by the controller's static relays.
 * CrossPromoManager::seq_CrossPromo chooses the card and moves on with each dialog, so earlier
 * calls decide which title comes next.
 */
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/util/AdConstants.h"
#include "app/session/AnalyticsServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "promo/AdWidget.h"
#include "promo/CrossPromoCreater.h"
#include "promo/CrossPromoManager.h"
#include "promo/CrossPromotionDialog.h"
#include "promo/StorePage.h"

using eng::adnet::AdFormat;
using Type = AdController::AdType;

namespace {

// The relays are given plain function addresses, so the counts live in globals. They outlast a
// single test, which is why SetUp sets them back to zero.
int g_staticClosed = 0, g_videoClosed = 0, g_rewards = 0;
void OnStaticClosed() {
    ++g_staticClosed;
}
void OnVideoClosed() {
    ++g_videoClosed;
}
void OnReward() {
    ++g_rewards;
}

// The logo scene's controller with its promotion manager (the four cards of the build),
// started until the first load flow is done; neither interstitial slot can fill afterwards.
class CrossPromotionTest : public AdControllerFixture {
protected:
    void SetUp() override {
        g_staticClosed = g_videoClosed = g_rewards = 0;
        AdController::staticAdClosedMethod.Add(&OnStaticClosed);
        AdController::videoAdClosedMethod.Add(&OnVideoClosed);
        AdController::gaveRewardMethod.Add(&OnReward);
        // Switched on before Launch, so that events sent from the first frame on are kept for
        // Events to count.
        kit->analytics()->recorder().KeepInMemory(true);
        Launch();
        RunUntil(8.0);
        ASSERT_TRUE(ads().isFirstAdsFlowdone);
        ASSERT_NE(manager(), nullptr);
        ASSERT_EQ(manager()->crossPromos.size(), 4u);
        // Filling is turned off before the loaded ads are destroyed. The other way round, a load
        // started in between could fill a slot again, and the tests would get a real ad instead of
        // a promotion.
        network().SetFill(AdFormat::Interstitial, false);
        network().SetFill(AdFormat::Static, false);
        ads().DestroyInterstitialAd();
        ads().DestroyStaticAd();
        // The load flow above may have touched this flag; from here on a true value comes from the
        // test's own request.
        AdConstants::IsAdWasShowing = false;
    }
    // Takes off the same three handlers that SetUp added to the static relays, before the base
    // class takes down its own part.
    void TearDown() override {
        AdController::staticAdClosedMethod.Remove(&OnStaticClosed);
        AdController::videoAdClosedMethod.Remove(&OnVideoClosed);
        AdController::gaveRewardMethod.Remove(&OnReward);
        AdControllerFixture::TearDown();
    }

    CrossPromoManager* manager() { return CrossPromoManager::instance; }
    // Null when the manager holds no dialog object or that object lacks the component. It is
    // looked up afresh on each call, because the manager lets go of the dialog as soon as it is
    // closed.
    CrossPromotionDialog* dialog() {
        eng::GameObject* o = manager()->CPObbject1();
        return o ? o->GetComponent<CrossPromotionDialog>() : nullptr;
    }
    std::string ShownTitle() {
        CrossPromotionDialog* d = dialog();
        return d && d->txt_Title ? d->txt_Title->text : "";
    }
    // The dialog is closed through its close button, as a player would.
    bool TapClose() {
        CrossPromotionDialog* d = dialog();
        return d && d->btn_Cross && d->btn_Cross->Press();
    }
    // Counts only what went to the firebase backend, so the same event recorded for another
    // backend does not add to the number. An event without an "Ads" parameter is passed over.
    int Events(const std::string& adsValue) {
        int n = 0;
        for (const auto& e : kit->analytics()->recorder().Events()) {
            const auto value = e.ParamText("Ads");
            if (e.backend == "firebase" && e.name == "Ads_Analysis" && value && *value == adsValue)
                ++n;
        }
        return n;
    }
};

}  // namespace

// The promotion takes over the role of the ad it replaces: opened by an interstitial request, its
// closing raises the video relay and neither the static one nor a reward.
TEST_F(CrossPromotionTest, AnInterstitialThatCannotFillIsReplacedAndItsClosingRaisesItsRelay) {
    ads().ShowAd(Type::INTERSTITIAL);
    EXPECT_FALSE(ads().AdsCounterPanel->activeInHierarchy()) << "no slot is ready";
    ASSERT_NE(dialog(), nullptr) << "the promotion stands in for the interstitial";
    EXPECT_EQ(ShownTitle(), "Tow Truck Rescue");
    EXPECT_EQ(Events("CP_INTERSTITIAL"), 1);
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_FALSE(dialog()->rewardedTimer->gameObject().activeSelf());
    EXPECT_TRUE(dialog()->btn_Cross->interactable) << "a plain promotion closes at once";
    RunFor(0.1);
    ASSERT_TRUE(TapClose());
    EXPECT_EQ(g_videoClosed, 1);
    EXPECT_EQ(g_staticClosed, 0);
    EXPECT_EQ(g_rewards, 0);
    // The manager has dropped the dialog right after the press, with no step in between. The
    // object itself is looked for only after the world has run on, since its removal takes effect
    // later than the close.
    EXPECT_EQ(manager()->CPObbject1(), nullptr);
    RunFor(0.1);
    EXPECT_EQ(world().Find(CrossPromoManager::kDialogResource + std::string()), nullptr);
    EXPECT_TRUE(world().FindAllByName("VantorCrossPromotions").empty()) << "the dialog is gone";
}

// The same kind of dialog raises the other relay here: what its closing reports depends on the
// request that opened it, not on the card shown.
TEST_F(CrossPromotionTest, AStaticAdThatCannotShowIsReplacedAndClosesAsTheStaticAd) {
    ads().ShowStaticAd(false);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(TapClose());
    EXPECT_EQ(g_staticClosed, 1);
    EXPECT_EQ(g_videoClosed, 0);
}

// The first call shows card 0 and moves the index from 0 to 1. The next two find a dialog open and
// change neither title, index nor event counts, even though the second asks for a rewarded
// promotion.
TEST_F(CrossPromotionTest, ASecondRequestWhileADialogIsOpenDoesNothingAndSendsNoEvent) {
    ads().ShowCrossPromo(false);
    ads().ShowCrossPromo(true);
    ads().ShowCrossPromo(false);
    EXPECT_EQ(Events("CP_INTERSTITIAL"), 1);
    EXPECT_EQ(Events("CP_REWARD"), 0);
    EXPECT_EQ(ShownTitle(), "Tow Truck Rescue");
    EXPECT_EQ(CrossPromoManager::seq_CrossPromo, 1);
    EXPECT_EQ(world().FindAllByName("VantorCrossPromotions").size(), 1u);
}

TEST_F(CrossPromotionTest, WithoutInternetOrSwitchedOffNothingIsShown) {
    outside().network.SetOnline(false);
    EXPECT_FALSE(ads().CanShowCrossPromotions());
    ads().ShowCrossPromo(false);
    EXPECT_EQ(dialog(), nullptr);
    // The connection comes back before the switch is turned off, so that each of the two refusals
    // has a single cause.
    outside().network.SetOnline(true);
    EXPECT_TRUE(ads().CanShowCrossPromotions());
    ads().showCrossPromotions = false;
    ads().ShowCrossPromo(true);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(Events("CP_REWARD"), 0);
}

TEST_F(CrossPromotionTest, DialogsUseTheIndexThenAdvanceItAndAListWidgetAdvancesFirst) {
    // Three cards let the fourth dialog wrap round: the indices used are 0, 1, 2 and then 0 again.
    // Each dialog has to be closed before the next request, which would otherwise be ignored.
    manager()->crossPromos.resize(3);  // Tow Truck Rescue, Parking Master, Car Wash Tycoon
    std::vector<std::string> titles;
    for (int i = 0; i < 4; ++i) {
        ads().ShowCrossPromo(false);
        titles.push_back(ShownTitle());
        ASSERT_TRUE(TapClose());
        RunFor(0.05);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Tow Truck Rescue", "Parking Master",
                                                "Car Wash Tycoon", "Tow Truck Rescue"}));
    // After one dialog the index is 1; a widget in list mode advances to 2 before it shows.
    CrossPromoManager::seq_CrossPromo = 1;
    eng::GameObject* o = world().CreateObject("ListWidget");
    eng::GameObject* picture = world().CreateObject("ListWidgetPicture", o);
    auto* image = picture->AddComponent<eng::Image>();
    // The picture is assigned after AddComponent but before the world runs, so it is in place when
    // the widget chooses. Index 1 becomes 2, Car Wash Tycoon, and stays there; a dialog would have
    // shown card 1 and left the index at 2.
    auto* widget = o->AddComponent<AdWidget>();
    widget->renderImage = image;
    RunFor(0.05);
    EXPECT_EQ(widget->appId, "com.lanternlane.carwashtycoon");
    EXPECT_EQ(image->sprite, "Cross Promotions/Art/car_wash_tycoon_promo.png");
    EXPECT_EQ(CrossPromoManager::seq_CrossPromo, 2);
}

// A null record still uses up its turn: the event goes out and the index moves from 0 to 1. Since
// no dialog is left open, the very next request is accepted and shows card 1.
TEST_F(CrossPromotionTest, AnAbsentRecordShowsNoDialogButSendsTheEventAndAdvances) {
    manager()->crossPromos[0] = nullptr;
    ads().ShowCrossPromo(false);
    EXPECT_EQ(manager()->CPObbject1(), nullptr);
    EXPECT_EQ(Events("CP_INTERSTITIAL"), 1);
    EXPECT_EQ(CrossPromoManager::seq_CrossPromo, 1);
    ads().ShowCrossPromo(false);
    EXPECT_EQ(ShownTitle(), "Parking Master");
}

// Unlike a null record, an empty list ends the request before the event. No reward is given
// either, because rewards are granted on closing a dialog.
TEST_F(CrossPromotionTest, AnEmptyListShowsNothingAndSendsNoEvent) {
    manager()->crossPromos.clear();
    ads().ShowCrossPromo(true);
    EXPECT_EQ(manager()->CPObbject1(), nullptr);
    EXPECT_EQ(Events("CP_REWARD"), 0);
    EXPECT_EQ(g_rewards, 0);
}

TEST_F(CrossPromotionTest, TheRewardedPromotionLocksItsCloseForSixSecondsAndRewardsOnce) {
    ads().ShowCrossPromo(true);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(Events("CP_REWARD"), 1);
    // A reference is kept for the whole test, since dialog() no longer finds the dialog once it is
    // closed and the second close at the end still needs it.
    CrossPromotionDialog& d = *dialog();
    const double start = Now();
    std::vector<std::string> captions;
    while (d.countingDown()) {
        const std::string caption = d.rewardedTimer->text;
        // A caption is stored only when it differs from the last one, which turns some sixty
        // readings a second or so into one entry per second shown.
        if (captions.empty() || captions.back() != caption)
            captions.push_back(caption);
        EXPECT_FALSE(d.btn_Cross->interactable);
        EXPECT_FALSE(d.btn_cross_Menu->interactable);
        EXPECT_TRUE(d.giftIcon->activeSelf());
        EXPECT_FALSE(d.closeText->gameObject().activeSelf());
        EXPECT_EQ(d.crossImage->color.a, 128);
        EXPECT_FALSE(d.btn_Cross->Press());
        d.CloseAd();  // a direct call is refused as well
        // Stops the test if the countdown does not end, where the loop would otherwise run on; the
        // limit lies one second above the expected six.
        ASSERT_LT(Now() - start, 7.0);
        session->Step(kFrame);
    }
    // The end is noticed only between frames, hence the tolerance of two frames. Six captions from
    // 5s down to 0s fit the six seconds: the count opens at 5, and 0 is shown as well.
    EXPECT_NEAR(Now() - start, 6.0, 2 * kFrame);
    EXPECT_EQ(captions, (std::vector<std::string>{"REWARD IN 5s", "REWARD IN 4s", "REWARD IN 3s",
                                                  "REWARD IN 2s", "REWARD IN 1s", "REWARD IN 0s"}));
    EXPECT_EQ(g_rewards, 0) << "nothing is granted before the close";
    EXPECT_TRUE(d.btn_Cross->interactable);
    EXPECT_TRUE(d.btn_cross_Menu->interactable);
    EXPECT_FALSE(d.giftIcon->activeSelf());
    EXPECT_FALSE(d.rewardedTimer->gameObject().activeSelf());
    EXPECT_EQ(d.crossImage->color.a, 255);
    ASSERT_TRUE(d.btn_Cross->Press());
    d.CloseAd();  // a second close of the same dialog (before its removal) counts for nothing
    EXPECT_EQ(g_rewards, 1) << "the reward is granted exactly once";
    EXPECT_EQ(g_videoClosed + g_staticClosed, 0) << "a rewarded promotion closes no ad";
}

// The address is the manager's store link prefix followed by the card's bundle id. Opening it is
// not a close, so the dialog stays.
TEST_F(CrossPromotionTest, TheGetButtonOpensTheStorePageAndKeepsTheDialog) {
    ads().ShowCrossPromo(false);
    ASSERT_TRUE(dialog()->btn_Get->Press());
    ASSERT_NE(outside().openedUrls, nullptr);
    EXPECT_EQ(outside().openedUrls->urls(),
              std::vector<std::string>{
                  "https://store.lanternlane-games.example/apps/details?id=com.lanternlane."
                  "towtruckrescue"});
    EXPECT_NE(dialog(), nullptr);
}

// The two refusals are tested apart. The first id has characters outside the permitted set;
// "passwd" is a valid id, so in the second round only the prefix can be the reason.
TEST_F(CrossPromotionTest, ABadPackageIdOrPrefixOpensNothingAndSaysWhy) {
    ads().ShowCrossPromo(false);
    dialog()->bundleId = "com.example/../evil?x=1";
    eng::Log::ClearLines();
    dialog()->GetGame();
    EXPECT_TRUE(
        Logged("No store page opened: \"com.example/../evil?x=1\" is not a package id "
               "(letters, digits, dots and underscores)"));
    manager()->storeLinkPrefix = "file:///etc/";
    dialog()->bundleId = "passwd";
    dialog()->GetGame();
    EXPECT_TRUE(
        Logged("No store page opened: \"file:///etc/passwd\" is not an http or https "
               "address (the store link prefix)"));
    EXPECT_TRUE(outside().openedUrls->urls().empty());
}

// --- Placement beside the native banner --------------------------------------------------------

namespace {

class CrossPromotionPlacementTest : public CrossPromotionTest {
protected:
    bool NativeBannerShown() { return world().Find("TestNativeBanner") != nullptr; }
    // The second of running time lets the requested banner appear, or lets an open dialog hide it
    // again, before a test looks for it.
    void ShowNativeBanner() {
        ads().ShowBannerAd(AdController::BannerAdTypes::NATIVE);
        RunFor(1.0);
    }
    eng::Widget& Panel() { return *dialog()->crossPromoObj; }
};

}  // namespace

// Anchor and pivot at x = 1 lay the panel's right edge on the right edge of its parent, and x =
// -60 then moves it 60 units inwards, away from the banner at the left.
TEST_F(CrossPromotionPlacementTest, LandscapeWithTheNativeBannerBottomLeftSitsAtTheRightEdge) {
    ads().nativebannerPosition = 4;
    ShowNativeBanner();
    ASSERT_TRUE(NativeBannerShown());
    ads().ShowCrossPromo(false);
    EXPECT_EQ(Panel().anchorMin, (eng::Vec2{1.0f, 0.5f}));
    EXPECT_EQ(Panel().pivot, (eng::Vec2{1.0f, 0.5f}));
    EXPECT_EQ(Panel().pos, (eng::Vec2{-60.0f, 0.0f}));
    EXPECT_TRUE(Panel().gameObject().activeInHierarchy());
    RunFor(0.1);
    EXPECT_TRUE(NativeBannerShown()) << "the native banner stays beside the dialog";
}

// The mirror image: anchor and pivot go to x = 0, and the inset changes its sign to +60.
TEST_F(CrossPromotionPlacementTest, LandscapeWithTheNativeBannerBottomRightSitsAtTheLeftEdge) {
    ads().nativebannerPosition = 5;
    ShowNativeBanner();
    ads().ShowCrossPromo(false);
    EXPECT_EQ(Panel().anchorMin, (eng::Vec2{0.0f, 0.5f}));
    EXPECT_EQ(Panel().pivot, (eng::Vec2{0.0f, 0.5f}));
    EXPECT_EQ(Panel().pos, (eng::Vec2{60.0f, 0.0f}));
    RunFor(0.1);
    EXPECT_TRUE(NativeBannerShown());
}

TEST_F(CrossPromotionPlacementTest, OtherwiseCentredWithTheNativeBannerHiddenAlsoWhenItComesLater) {
    struct Case {
        int position;
        eng::Vec2 screen;
    };
    // None of the cases allows a place at the side: 1 and 6 are other banner positions in
    // landscape, and 4, which moves the dialog to the right in landscape, meets a portrait screen.
    for (const Case c : {Case{1, {1280, 720}}, Case{4, {720, 1280}}, Case{6, {1280, 720}}}) {
        world().SetScreenSize(c.screen);
        ads().nativebannerPosition = c.position;
        ShowNativeBanner();
        ASSERT_TRUE(NativeBannerShown());
        ads().ShowCrossPromo(false);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(Panel().anchorMin, (eng::Vec2{0.5f, 0.5f})) << c.position;
        // As the prefab places it: a little above the middle, clear of the standard banner.
        EXPECT_EQ(Panel().pos, (eng::Vec2{0.0f, -100.0f})) << c.position;
        RunFor(0.1);
        EXPECT_FALSE(NativeBannerShown()) << c.position;
        ShowNativeBanner();  // shown again while the dialog is open: hidden at once
        EXPECT_FALSE(NativeBannerShown()) << c.position;
        ASSERT_TRUE(TapClose());
        RunFor(0.1);
        // The dialog listens for banners shown later only while it exists. A handler left behind
        // would be called for a dialog that is gone, and would still be counted in the next round
        // of the loop.
        EXPECT_EQ(AdController::nativeBannerShowMethod.Count(), 0u) << "unsubscribed when gone";
    }
}

// The list is emptied first, so that the cards can only come from the folder. File name order
// differs from the build's own list, which starts with Tow Truck Rescue.
TEST_F(CrossPromotionTest, FetchingLoadsEveryCardOfTheFolderInFileNameOrder) {
    manager()->crossPromos.clear();
    manager()->FetchCrossPromos();
    std::vector<std::string> titles;
    for (const auto& record : manager()->GetCrossPromotions())
        titles.push_back(record ? record->game_Title : "(absent)");
    EXPECT_EQ(titles, (std::vector<std::string>{"Car Wash Tycoon", "Highway Racer",
                                                "Parking Master", "Tow Truck Rescue"}));
    for (const auto& record : manager()->GetCrossPromotions()) {
        EXPECT_FALSE(record->sprite_Icon.empty());
        EXPECT_FALSE(record->sprite_Promo.empty());
        EXPECT_FALSE(record->game_Discription.empty());
        EXPECT_TRUE(StorePage::IsPackageId(record->bundle_Id)) << record->bundle_Id;
    }
}
