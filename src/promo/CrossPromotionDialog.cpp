/*
 * Fills a promotion panel from a record, fits it around the native banner and tells the host how
 * it was closed. SetCrossPromotion is the entry point: it places the panel, copies the record's
 * contents, wires the buttons and then either enables closing at once or starts the count-down
 * coroutine. Two flags guard closing: one refuses it while the count-down runs, the other makes
 * repeated closes do nothing. Disabling the dialog drops the banner subscription that placing may
 * have made.
 */
#include "promo/CrossPromotionDialog.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "promo/CrossPromoCreater.h"
#include "promo/CrossPromoManager.h"
#include "promo/PromoHost.h"
#include "promo/ScreenOrientation.h"
#include "promo/StorePage.h"

namespace {
// Compared with the host's NativeBannerPosition, so these must agree with the numbering used
// there.
constexpr int kBannerBottomLeft = 4;
constexpr int kBannerBottomRight = 5;

// This helper and the three below accept null, so a prefab may leave such parts unassigned.
void Show(eng::Component* c, bool shown) {
    if (c)
        c->gameObject().SetActive(shown);
}
void Usable(eng::Button* b, bool usable) {
    if (b)
        b->interactable = usable;
}
void Picture(eng::Image* image, const std::string& sprite) {
    if (image)
        image->sprite = sprite;
}
void Text(eng::Label* label, const std::string& text) {
    if (label)
        label->SetText(text);
}
}  // namespace

void CrossPromotionDialog::SetCrossPromotion(const CrossPromoCreater& record) {
    // Placing comes before activation, so the panel does not become active at its old position.
    Place();
    if (eng::Widget* panel = crossPromoObj.get())
        panel->gameObject().SetActive(true);
    if (PromoHost* host = PromoHost::Get())
        host->MarkFullScreenShown();

    Picture(crossPromoBG.get(), record.sprite_BG.empty() ? record.sprite_Promo : record.sprite_BG);
    Picture(img_Icon.get(), record.sprite_Icon);
    Picture(img_BG.get(), record.sprite_Promo);
    Text(txt_Title.get(), record.game_Title);
    Text(txt_Discription.get(), record.game_Discription);
    bundleId = record.bundle_Id;
    appID = record.ios_GameID;
    isRewarded = record.isRewarded;

    // The handlers test a Ref in case a button outlives the dialog. Clearing before adding keeps a
    // second call from stacking handlers, which would open the store page twice for one press.
    eng::Ref<CrossPromotionDialog> self(this);
    if (eng::Button* get = btn_Get.get()) {
        get->onClick.Clear();
        get->onClick.Add([self] {
            if (self)
                self->GetGame();
        });
    }
    if (eng::Button* cross = btn_Cross.get()) {
        cross->onClick.Clear();
        cross->onClick.Add([self] {
            if (self)
                self->CloseAd();
        });
    }
    if (isRewarded)
        StartCoroutine(StartRewarded());
    else
        ShowPlain();
}

void CrossPromotionDialog::Place() {
    eng::Widget* panel = crossPromoObj.get();
    PromoHost* host = PromoHost::Get();
    const bool landscapeLeft = OrientationOf(world()) == ScreenOrientation::LandscapeLeft;
    // Without a host the value is -1, which matches neither corner, so the panel goes to the
    // middle.
    const int banner = host ? host->NativeBannerPosition() : -1;
    // Read only once, before pos is first changed; a later reading could take the edge offset for
    // the scene's own position.
    if (panel && !scenePos_)
        scenePos_ = panel->pos;
    if (landscapeLeft && (banner == kBannerBottomLeft || banner == kBannerBottomRight)) {
        // Beside the native banner, which stays in view: at the edge away from it.
        const bool right = banner == kBannerBottomLeft;
        // For a banner at the bottom left, edge is (1, 0.5): anchors and pivot sit halfway down
        // the parent's right side, and pos.x of -60 leaves a gap of 60 units between the panel and
        // that side.
        const eng::Vec2 edge{right ? 1.0f : 0.0f, 0.5f};
        if (panel) {
            panel->anchorMin = panel->anchorMax = panel->pivot = edge;
            panel->pos = {right ? -kEdgeOffset : kEdgeOffset, 0.0f};
        }
        return;
    }
    // Only this path hides the banner and subscribes to its being shown; the one above has already
    // returned, since the banner stays in view there.
    HideNativeBanner();
    if (host)
        host->SubscribeNativeBannerShown(this);
    if (panel) {
        panel->anchorMin = panel->anchorMax = panel->pivot = {0.5f, 0.5f};
        // scenePos_ holds a value here, because the check near the top sets it whenever there is a
        // panel.
        panel->pos = *scenePos_;
    }
}

// Puts the buttons and captions straight into the state that StartRewarded reaches after its
// count-down.
void CrossPromotionDialog::ShowPlain() {
    Show(rewardedTimer.get(), false);
    Usable(btn_cross_Menu.get(), true);
    if (eng::GameObject* gift = giftIcon.get())
        gift->SetActive(false);
    Usable(btn_Cross.get(), true);
    Show(btn_Cross.get(), true);
    Show(closeText.get(), true);
}

eng::Task CrossPromotionDialog::StartRewarded() {
    // Set before the first wait, so CloseAd already refuses while the first caption is on screen.
    countingDown_ = true;
    Show(rewardedTimer.get(), true);
    Show(closeText.get(), false);
    if (eng::GameObject* gift = giftIcon.get())
        gift->SetActive(true);
    Usable(btn_cross_Menu.get(), false);
    Usable(btn_Cross.get(), false);
    eng::Color remembered{255, 255, 255, 255};
    if (eng::Image* cross = crossImage.get()) {
        // The colour is kept so that the cross can be dimmed to about half opacity (128 of 255)
        // while it is unusable and get its tint back afterwards.
        remembered = cross->color;
        cross->color.a = 128;
    }
    // Counts 5, 4, 3, 2, 1, 0: six captions of one second each, so closing unlocks after about six
    // real seconds, not five.
    for (int n = kRewardCountdownFrom; n >= 0; --n) {
        Text(rewardedTimer.get(), "REWARD IN " + std::to_string(n) + "s");
        co_await eng::WaitForSecondsRealtime(1.0);
    }
    Show(rewardedTimer.get(), false);
    Show(closeText.get(), true);
    Show(btn_Cross.get(), true);
    if (eng::GameObject* gift = giftIcon.get())
        gift->SetActive(false);
    Usable(btn_Cross.get(), true);
    if (eng::Image* cross = crossImage.get()) {
        cross->color = remembered;
        // Alpha is forced to full whatever it was before, so only the red, green and blue of the
        // remembered colour survive.
        cross->color.a = 255;
    }
    Usable(btn_cross_Menu.get(), true);
    // No wait separates this from the button changes above, so the cross becomes usable and
    // CloseAd starts accepting in the same step.
    countingDown_ = false;
}

void CrossPromotionDialog::HideNativeBanner() {
    PromoHost* host = PromoHost::Get();
    if (host && host->IsNativeBannerAdAvailable())
        host->HideNativeBanner();
}

void CrossPromotionDialog::GetGame() {
    StorePage::Open(world(), CrossPromoManager::StoreLinkPrefix(), bundleId);
}

void CrossPromotionDialog::CloseAd() {
    if (closed_)
        return;
    if (countingDown_) {
        eng::Log::Info("The promotion's reward count-down is still running: not closed");
        return;
    }
    // Set before the manager and the host are called, so a call from them that leads back here
    // returns at once.
    closed_ = true;
    // Going through the manager also clears its dialog reference; while that is set,
    // ShowCrossPromo ignores new requests.
    if (CrossPromoManager* manager = CrossPromoManager::instance)
        manager->DestroyCrossPromotion();
    PromoHost* host = PromoHost::Get();
    if (!host)
        return;
    // A rewarded close reports the reward and nothing else; the kind of ad replaced matters only
    // for a plain dialog, and Other is not reported at all.
    if (isRewarded) {
        host->GaveReward();
        return;
    }
    switch (host->ReplacedKind()) {
        case PromoHost::ReplacedAd::Static:
            host->StaticAdClosed();
            break;
        case PromoHost::ReplacedAd::Interstitial:
            host->VideoAdClosed();
            break;
        case PromoHost::ReplacedAd::Other:
            break;
    }
}

void CrossPromotionDialog::OnDisable() {
    // Runs even when Place took the path without a subscription, so the host has to accept a
    // listener it does not hold.
    if (PromoHost* host = PromoHost::Get())
        host->UnsubscribeNativeBannerShown(this);
}

// bundleId, appID and isRewarded are not registered, because SetCrossPromotion overwrites them
// from the record.
void CrossPromotionDialog::Reflect(eng::TypeBuilder<CrossPromotionDialog>& t) {
    t.Field("crossPromoBG", &CrossPromotionDialog::crossPromoBG)
        .Field("img_BG", &CrossPromotionDialog::img_BG)
        .Field("img_Icon", &CrossPromotionDialog::img_Icon)
        .Field("txt_Title", &CrossPromotionDialog::txt_Title)
        .Field("txt_Discription", &CrossPromotionDialog::txt_Discription)
        .Field("btn_Get", &CrossPromotionDialog::btn_Get)
        .Field("btn_Cross", &CrossPromotionDialog::btn_Cross)
        .Field("btn_cross_Menu", &CrossPromotionDialog::btn_cross_Menu)
        .Field("crossImage", &CrossPromotionDialog::crossImage)
        .Field("closeText", &CrossPromotionDialog::closeText)
        .Field("giftIcon", &CrossPromotionDialog::giftIcon)
        .Field("rewardedTimer", &CrossPromotionDialog::rewardedTimer)
        .Field("crossPromoObj", &CrossPromotionDialog::crossPromoObj)
        .Method("GetGame", &CrossPromotionDialog::GetGame)
        .Method("CloseAd", &CrossPromotionDialog::CloseAd);
}
