/*
 * Turns the game time since the panel was enabled into a fraction, and writes it to the bar and
 * label on enabling and at each update. Either reference may be empty and is then skipped.
 */
#include "platform/ui/LoadingProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace eng {

void LoadingProgress::OnEnable() {
    shownAt_ = world().clock().time;
    Show();
}

void LoadingProgress::Update() {
    Show();
}

float LoadingProgress::Fraction() const {
    // No wait counts as finished, which also avoids dividing by zero.
    if (seconds <= 0.0)
        return 1.0f;
    const double f = (world().clock().time - shownAt_) / seconds;
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

void LoadingProgress::Show() {
    const float f = Fraction();
    if (Image* image = bar.get())
        image->fillAmount = f;
    // Rounded down, so 0.999 still reads 99 %.
    if (Label* l = label.get())
        l->SetText(text + " " + std::to_string(static_cast<int>(std::floor(f * 100.0f))) + " %");
}

void LoadingProgress::Reflect(TypeBuilder<LoadingProgress>& t) {
    t.Field("bar", &LoadingProgress::bar)
        .Field("label", &LoadingProgress::label)
        .Field("text", &LoadingProgress::text)
        .Field("seconds", &LoadingProgress::seconds);
}

}  // namespace eng
