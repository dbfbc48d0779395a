#include "ads/ui/AdCountdown.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Label.h"

void AdCountdown::OnEnable() {
    // A fresh count each time the panel is shown; hiding it stopped the previous one.
    StartCoroutine(Count());
}

eng::Task AdCountdown::Count() {
    for (secondsLeft_ = seconds; secondsLeft_ > 0; --secondsLeft_) {
        ShowLeft();
        co_await eng::WaitForSecondsRealtime(1.0);
    }
    if (seconds <= 0)
        co_await eng::NextFrame();  // never hidden inside the show that started it
    // Hidden first: the call may arm another count on this same panel.
    gameObject().SetActive(false);
    onCountEnded.Invoke();
}

void AdCountdown::ShowLeft() {
    if (label)
        label->SetText(textPrefix + std::to_string(secondsLeft_));
}

void AdCountdown::Reflect(eng::TypeBuilder<AdCountdown>& t) {
    t.Field("seconds", &AdCountdown::seconds)
        .Field("label", &AdCountdown::label)
        .Field("textPrefix", &AdCountdown::textPrefix)
        .Field("onCountEnded", &AdCountdown::onCountEnded);
}
