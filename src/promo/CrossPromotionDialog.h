#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {
class GameObject;
class Widget;
class Image;
class Label;
class Button;
}  // namespace eng
class CrossPromoCreater;

// The full-screen promotion dialog shown in place of an ad the network could not show: a
// plain one that closes at once, or a rewarded one whose close unlocks after a count-down
// and whose closing grants the reward. Lives in "Cross Promotions/Prefabs/VantorCrossPromotions".
class CrossPromotionDialog : public eng::Component {
public:
    static constexpr int kRewardCountdownFrom = 5;  // "REWARD IN 5s" ... "REWARD IN 0s"
    static constexpr float kEdgeOffset = 60.0f;     // beside a native banner

    eng::Ref<eng::Image> crossPromoBG, img_BG, img_Icon;
    eng::Ref<eng::Label> txt_Title, txt_Discription;
    eng::Ref<eng::Button> btn_Get, btn_Cross, btn_cross_Menu;
    eng::Ref<eng::Image> crossImage;
    eng::Ref<eng::Label> closeText;
    eng::Ref<eng::GameObject> giftIcon;
    eng::Ref<eng::Label> rewardedTimer;
    bool isRewarded = false;
    eng::Ref<eng::Widget> crossPromoObj;
    std::string bundleId, appID;

    // Places the panel, fills it from the record and arms the close button (at once, or after
    // the count-down of a rewarded record).
    void SetCrossPromotion(const CrossPromoCreater& record);
    void HideNativeBanner();
    eng::Task StartRewarded();
    // The store page of the promoted game; the dialog stays open.
    void GetGame();
    // Removes the dialog, then grants the reward or closes the ad it stood in for. Only the
    // first close counts, and a rewarded dialog cannot close during its count-down.
    void CloseAd();

    bool countingDown() const { return countingDown_; }

    void OnDisable() override;

    static void Reflect(eng::TypeBuilder<CrossPromotionDialog>& t);

private:
    // In the middle as the scene places it (above the standard banner), or beside the native
    // banner.
    void Place();
    // The panel's offset from the middle as the scene gives it, read at the first placing.
    std::optional<eng::Vec2> scenePos_;
    void ShowPlain();
    bool countingDown_ = false;
    bool closed_ = false;
};
