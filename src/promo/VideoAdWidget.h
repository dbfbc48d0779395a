#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {
class GameObject;
class Button;
class VideoPlayer;
}  // namespace eng

// A video widget placed on a screen: it plays the clips of its own promotions one after the
// other, each to its end, and opens the shown game's store page when pressed. Games the
// player already has are skipped; with nothing it could show, it removes its own object.
class VideoAdWidget : public eng::Component {
public:
    struct CustomVideoWidget {
        std::string videoClip;  // clip resource path
        std::string bundleId;   // package id
        std::string appId;      // the other platform's id; not used
    };

    eng::Ref<eng::VideoPlayer> videoplayer;
    eng::Ref<eng::Button> clickableButton;
    eng::Ref<eng::GameObject> adAread, videoArea;  // shown while a clip plays
    std::vector<CustomVideoWidget> customAds;
    // Index into customAds, shared by every video widget.
    static int customWidetSequence;
    std::string appId;

    void Start() override;
    // Shown again after being hidden (which ends its timed task): the cycle starts again from
    // a hidden promotion.
    void OnEnable() override;

    eng::Task CreatingAdWidget();
    // Takes the next clip; false (the widget's object then goes) when none can be shown.
    bool CreateNewVideo();
    void EnableDisbaleBanner(bool shown);
    void DownloadButtonClicked();

    static void Reflect(eng::TypeBuilder<VideoAdWidget>& t);
    static void ResetStatics() { customWidetSequence = 0; }

private:
    // True once the player's clip has ended (or there is no player).
    std::function<bool()> ClipEnded() const;
    bool started_ = false;
};
