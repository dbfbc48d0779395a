/*
 * Checks what follows when the ad controller is asked to prompt for a rating: it destroys its
 * native banner and raises an event, and the main menu's subscriber answers with a star dialog
 * that stops game time. SetUp boots a session and reaches the menu, then the tests press the
 * dialog's buttons by object name. They judge the outcome by the time scale, the banners, the log
 * and the RATE_KEY preference, which silences later prompts once a high rating is stored. The last
 * test instantiates a different panel directly.
 */
#include <string>

#include "AdControllerFixture.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "promo/IOSRateMenuSupportManager.h"
#include "promo/InappReviewManager.h"
#include "promo/NativeAndroidRateDialogListener.h"

namespace {

const char* kLandscape = "NativeAndroidRateDialogMenu";
const char* kPortrait = "PotraitNativeAndroidRateDialogMenu";

// The controller of the logo scene, alive in the main menu, whose opener answers the prompt.
class RatingPromptTest : public AdControllerFixture {
protected:
    void SetUp() override {
        Launch();
        RunUntil(8.0);
        world().LoadScene("MainMenu");
        RunFor(0.1);
        ASSERT_EQ(world().activeScene(), "MainMenu");
        ASSERT_EQ(AdController::reviewDialogMethod.Count(), 1u) << "the menu's opener";
    }

    void ShowNativeBanner() {
        ads().ShowBannerAd(AdController::BannerAdTypes::NATIVE);
        RunFor(1.0);
        ASSERT_TRUE(ads().IsNativeBannerAdAvailable());
    }
    // Looks the dialog up afresh on each call; one already marked destroyed counts as closed, even
    // if the search still finds it.
    NativeAndroidRateDialogListener* Dialog() {
        auto* d = world().FindObjectOfType<NativeAndroidRateDialogListener>();
        return d && !d->gameObject().destroyed() ? d : nullptr;
    }
    // False when the object is missing, has no button or the button refuses the press.
    bool Tap(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Press();
    }
    // One character per star in list order, so picking index 2 of five reads "***..". Call it only
    // while a dialog is open, as it dereferences Dialog().
    std::string Stars() {
        std::string lit;
        for (const auto& star : Dialog()->stars)
            lit += star->sprite == Dialog()->activeStar ? '*' : '.';
        return lit;
    }
};

}  // namespace

TEST_F(RatingPromptTest, APromptDestroysTheNativeBannerAndOpensTheFrozenStarDialog) {
    ShowNativeBanner();
    ads().PromptRateMenu(true);
    EXPECT_FALSE(ads().IsNativeBannerAdAvailable());
    EXPECT_TRUE(Logged("Rate event called"));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->gameObject().name(), kLandscape);
    EXPECT_EQ(Dialog()->title->text, "Enjoying Dealer");
    EXPECT_FALSE(Dialog()->rateButton->interactable);
    EXPECT_EQ(world().timeScale(), 0.0f);
    // RunFor counts real time, which moves on at time scale 0; a wait on game time would never end
    // here.
    RunFor(1.0);
    EXPECT_EQ(world().timeScale(), 0.0f) << "the game stands still while the dialog is open";
    ASSERT_TRUE(Tap("RateLaterButton"));
    EXPECT_EQ(world().timeScale(), 1.0f);
    RunFor(0.1);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(RatingPromptTest, APortraitScreenGetsThePortraitDialog) {
    world().SetScreenSize({720, 1280});
    ads().PromptRateMenu(false);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->gameObject().name(), kPortrait);
}

TEST_F(RatingPromptTest, StarsLightUpToThePickedIndexAndAHighRatingShowsTheFinalPanel) {
    ads().PromptRateMenu(true);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Stars(), ".....");
    // Indices count from zero: StarButton2 lights three stars and leaves the final panel hidden,
    // while index 3, four stars, opens it.
    ASSERT_TRUE(Tap("StarButton2"));
    EXPECT_EQ(Stars(), "***..");
    EXPECT_EQ(Dialog()->index, 2);
    EXPECT_TRUE(Dialog()->rateButton->interactable);
    EXPECT_FALSE(Dialog()->finalPanel->activeSelf());
    ASSERT_TRUE(Tap("StarButton3"));
    EXPECT_EQ(Stars(), "****.");
    EXPECT_TRUE(Dialog()->finalPanel->activeSelf());
    ASSERT_TRUE(Tap("StarButton0"));
    EXPECT_EQ(Stars(), "*....");
}

TEST_F(RatingPromptTest, AStarNotNamedByANumberChangesNothing) {
    ads().PromptRateMenu(true);
    eng::GameObject* odd = world().CreateObject("three");
    Dialog()->starsClicked(*odd);
    EXPECT_TRUE(Logged("The star \"three\" is not named by its index: ignored"));
    EXPECT_EQ(Dialog()->index, 1);
    EXPECT_FALSE(Dialog()->rateButton->interactable);
}

TEST_F(RatingPromptTest, AHighRatingIsRememberedAndLaterPromptsDoNothingAtAll) {
    ads().ShowBannerAd(AdController::BannerAdTypes::BANNER);
    RunFor(1.0);
    ASSERT_TRUE(ads().IsBannerAdAvailable());
    ads().PromptRateMenu(true);
    ASSERT_TRUE(Tap("StarButton4"));
    ASSERT_TRUE(Tap("RateButton"));
    // The fallback is 1, so reading 0 proves the value was really stored.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("RATE_KEY", 1), 0);
    EXPECT_FALSE(ads().IsBannerAdAvailable()) << "the banner goes once the player has rated";
    ASSERT_NE(ads().iapInstance, nullptr);
    EXPECT_EQ(ads().iapInstance->requests(), 1) << "the review request ran";
    EXPECT_EQ(world().timeScale(), 1.0f);
    RunFor(0.2);
    EXPECT_EQ(Dialog(), nullptr);

    ShowNativeBanner();
    // The first prompt already logged the rate event; without clearing, the check below would find
    // that old line.
    eng::Log::ClearLines();
    ads().PromptRateMenu(true);
    EXPECT_TRUE(ads().IsNativeBannerAdAvailable()) << "the native banner stays";
    EXPECT_FALSE(Logged("Rate event called"));
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(RatingPromptTest, ALowRatingOrLaterOnlyClosesAndThePromptMayReturn) {
    for (const char* close : {"RateButton", "RateLaterButton"}) {
        ads().PromptRateMenu(true);
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_TRUE(Tap("StarButton2"));
        ASSERT_TRUE(Tap(close));
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("RATE_KEY")) << close;
        EXPECT_EQ(world().timeScale(), 1.0f) << close;
        EXPECT_EQ(ads().iapInstance->requests(), 0) << close;
        // Lets the closed dialog disappear before the next round, as a prompt during an open
        // dialog opens no new one.
        RunFor(0.1);
    }
    ads().PromptRateMenu(true);
    EXPECT_NE(Dialog(), nullptr) << "asked again";
}

TEST_F(RatingPromptTest, ASecondPromptWhileTheDialogIsOpenOpensNoSecondDialog) {
    ads().PromptRateMenu(true);
    ads().PromptRateMenu(true);
    EXPECT_EQ(world().FindObjectsOfType<NativeAndroidRateDialogListener>().size(), 1u);
    ASSERT_TRUE(Tap("RateLaterButton"));
    EXPECT_EQ(world().timeScale(), 1.0f);
    RunFor(0.1);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(RatingPromptTest, WithoutASubscribedOpenerThePromptOnlyDestroysTheNativeBanner) {
    ShowNativeBanner();
    // The controller outlives this scene change and the menu's opener does not, so the prompt
    // finds nobody to answer it.
    world().LoadScene("Splash");
    RunFor(0.1);
    EXPECT_EQ(AdController::reviewDialogMethod.Count(), 0u) << "the opener went with the menu";
    ads().PromptRateMenu(true);
    EXPECT_FALSE(ads().IsNativeBannerAdAvailable());
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(RatingPromptTest, TheOtherPlatformsPanelSwitchesCaptionsAfterAbout083Seconds) {
    eng::GameObject* panel = world().Instantiate("IOSRateMenu");
    auto* menu = panel->GetComponent<IOSRateMenuSupportManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(world().timeScale(), 0.0f);
    const double start = Now();
    // The captions must switch while the time scale is 0, so the panel cannot count game time; the
    // 2-second limit ends the loop if they never do.
    while (menu->txt_Loading->gameObject().activeSelf()) {
        EXPECT_FALSE(menu->txt_Ok->gameObject().activeSelf());
        ASSERT_LT(Now() - start, 2.0);
        session->Step(kFrame);
    }
    // 1 / 1.2 is about 0.833 s, or 50 frames of 1/60 s; the switch is seen only between frames,
    // which the two-frame tolerance of about 0.033 s allows for.
    EXPECT_NEAR(Now() - start, 1.0 / 1.2, 2 * kFrame);
    EXPECT_TRUE(menu->txt_Ok->gameObject().activeSelf());
    // Game time is restarted from outside to check that the panel sets it back to 0 by itself.
    world().SetTimeScale(1.0f);
    RunFor(0.5);
    EXPECT_EQ(world().timeScale(), 0.0f) << "kept frozen until OK";
    ASSERT_TRUE(Tap("IOSRateOkButton"));
    EXPECT_EQ(world().timeScale(), 1.0f);
}
