#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {
class Image;
class Button;
}  // namespace eng
class CrossPromoCreater;

// A picture widget placed on a screen: it cycles through promotions of the studio's games,
// a minute each, and opens the shown game's store page when pressed. It cycles through its
// own entries (isCustomWidget) or through the manager's promotions, skipping games the
// player already has; with nothing it could show, it removes its own object.
class AdWidget : public eng::Component {
public:
    struct CustomAdWidget {
        std::string adRender;  // picture
        std::string bundleId;  // package id
        std::string appId;     // the other platform's id; not used
    };

    static constexpr double kPictureSeconds = 60.0;

    bool isCustomWidget = false;
    std::vector<CustomAdWidget> customAds;
    // Index into customAds, shared by every picture widget.
    static int customWidetSequence;
    eng::Ref<eng::Image> renderImage;
    eng::Ref<eng::Button> clickableButton;
    eng::Ref<eng::Image> adLogo, downloadButton;
    std::vector<eng::Ref<CrossPromoCreater>> crossPromos;  // the manager's, taken at start
    std::string appId;

    void Start() override;
    // Shown again after being hidden (which ends its timed task): the cycle starts again from
    // a hidden promotion.
    void OnEnable() override;

    eng::Task CreatingAdWidget();
    // Takes the next promotion; false (the widget's object then goes) when none can be shown.
    bool CreateNewAdWidget();
    void EnableDisbaleBanner(bool shown);
    void DownloadButtonClicked();

    static void Reflect(eng::TypeBuilder<AdWidget>& t);
    static void ResetStatics() { customWidetSequence = 0; }

private:
    bool started_ = false;
};
