#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"

namespace eng {
class Label;
template <class T>
class TypeBuilder;
}  // namespace eng

// A count-down panel of the ad controller's canvas, such as "AdsCounterPanel" in front of a
// full-screen ad or "RewardAdsCounter" in front of a rewarded one. Each time its object is
// shown it counts `seconds` whole seconds of real time (the game may be paused behind it),
// writing `textPrefix` + the seconds left into `label` ("Ad in 2", "Ad in 1"); when the count
// ends it hides its object and then runs `onCountEnded`, which the scene binds to the
// controller method that shows the ad (e.g. "AdController.ShowAdAfterTheCounter"). Hidden
// before the end, it stops and calls nothing. Keep the panel hidden in the scene
// ("active": false) and let the controller show it. In a scene document:
//
//   {"name": "AdsCounterPanel", "active": false, "components": [
//     {"type": "Panel", ...}, {"type": "Label", ...},
//     {"type": "AdCountdown", "seconds": 2, "label": "AdsCounterPanel", "textPrefix": "Ad in ",
//      "onCountEnded": [{"target": "AdController",
//                        "method": "AdController.ShowAdAfterTheCounter"}]}]}
class AdCountdown : public eng::Component {
public:
    int seconds = 2;
    eng::Ref<eng::Label> label;
    std::string textPrefix = "Ad in ";
    eng::CallbackList onCountEnded;

    void OnEnable() override;
    // Whole seconds still to count, 0 when no count runs.
    int secondsLeft() const { return secondsLeft_; }

    static void Reflect(eng::TypeBuilder<AdCountdown>& t);

private:
    eng::Task Count();
    void ShowLeft();

    int secondsLeft_ = 0;
};
