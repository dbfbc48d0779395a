#pragma once

#include <string>

#include "platform/core/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Task.h"
#include "platform/ui/Label.h"

// The reward count-down on the controller's canvas. Each time its object is shown it counts
// `seconds` whole seconds of real time down on its label ("Reward in 3", "Reward in 2",
// "Reward in 1"), so a paused game does not hold it; then it hides its object and runs
// `onFinished`. Hidden before the end, it stops and starts afresh when shown again.
class RewardCountdown : public eng::Component {
public:
    int seconds = 3;
    std::string prefix = "Reward in ";
    eng::Ref<eng::Label> CountText;
    eng::CallbackList onFinished;

    void OnEnable() override;

    static void Reflect(eng::TypeBuilder<RewardCountdown>& t);

private:
    eng::Task Count();
};
