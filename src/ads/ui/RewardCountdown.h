#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"
#include "platform/ui/Label.h"

// The reward count-down on the controller's canvas ("RewardAdsCounter"). Each time its object
// is shown it counts `seconds` whole seconds of real time (a paused game does not hold it),
// writing `textPrefix` + the seconds left into `label` ("Reward in 3", "Reward in 2",
// "Reward in 1"); then it hides its object and runs `onCountEnded`, bound in the scene to
// "AdController.CheckWhichAdToShow". Hidden before the end, it stops and calls nothing.
class RewardCountdown : public eng::Component {
public:
    int seconds = 3;
    eng::Ref<eng::Label> label;
    std::string textPrefix = "Reward in ";
    eng::CallbackList onCountEnded;

    void OnEnable() override;

    static void Reflect(eng::TypeBuilder<RewardCountdown>& t);

private:
    eng::Task Count();
};
