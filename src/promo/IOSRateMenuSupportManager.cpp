/*
 * Holds the time scale at 0 while the panel is open, counts a timer down in real time to swap one
 * caption for the other, and sets the scale to 1 when the panel is dismissed.
 */
#include "promo/IOSRateMenuSupportManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Label.h"

namespace {
void Show(eng::Label* label, bool shown) {
    if (label)
        label->gameObject().SetActive(shown);
}
}  // namespace

void IOSRateMenuSupportManager::Awake() {
    world().SetTimeScale(0.0f);
    Show(txt_Loading.get(), true);
    Show(txt_Ok.get(), false);
}

void IOSRateMenuSupportManager::Update() {
    // Repeated on each update, so a time scale set elsewhere does not last while the panel is
    // open.
    world().SetTimeScale(0.0f);
    // At 1.2 units per second the default 1.0 runs out after about 0.83 s.
    if (timer >= 0.0f)
        timer -= kTimerRate * world().clock().realDeltaTime;
    if (timer < 0.0f) {
        Show(txt_Loading.get(), false);
        Show(txt_Ok.get(), true);
    }
}

void IOSRateMenuSupportManager::okButtonCLicked() {
    world().SetTimeScale(1.0f);
    world().Destroy(&gameObject());
}

void IOSRateMenuSupportManager::Reflect(eng::TypeBuilder<IOSRateMenuSupportManager>& t) {
    t.Field("txt_Loading", &IOSRateMenuSupportManager::txt_Loading)
        .Field("txt_Ok", &IOSRateMenuSupportManager::txt_Ok)
        .Field("timer", &IOSRateMenuSupportManager::timer)
        .Method("okButtonCLicked", &IOSRateMenuSupportManager::okButtonCLicked);
}
