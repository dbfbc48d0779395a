#include "ads/ui/RewardCountdown.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"

void RewardCountdown::OnEnable() {
    StartCoroutine(Count());
}

eng::Task RewardCountdown::Count() {
    for (int left = seconds; left > 0; --left) {
        if (eng::Label* text = label.get())
            text->SetText(textPrefix + std::to_string(left));
        co_await eng::WaitForSecondsRealtime(1.0);
    }
    if (seconds <= 0)
        co_await eng::NextFrame();  // never hidden from inside its own showing
    // Hidden first: what runs next may show the count-down again for another attempt.
    gameObject().SetActive(false);
    onCountEnded.Invoke();
}

void RewardCountdown::Reflect(eng::TypeBuilder<RewardCountdown>& t) {
    t.Field("seconds", &RewardCountdown::seconds)
        .Field("label", &RewardCountdown::label)
        .Field("textPrefix", &RewardCountdown::textPrefix)
        .Field("onCountEnded", &RewardCountdown::onCountEnded);
}
