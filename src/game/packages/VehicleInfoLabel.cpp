/*
 * Shows a text until holdSeconds of real time have passed since the latest ShowText; a negative
 * shownAt_ means nothing waits to be cleared.
 */
#include "game/packages/VehicleInfoLabel.h"

#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

void VehicleInfoLabel::ShowText(const std::string& text) {
    if (label)
        label->text = text;
    // Repeated calls restart the wait.
    shownAt_ = world().clock().realTime;
}

void VehicleInfoLabel::Update() {
    if (shownAt_ < 0.0 || world().clock().realTime - shownAt_ < holdSeconds)
        return;
    if (label)
        label->text.clear();
    shownAt_ = -1.0;
}

void VehicleInfoLabel::Reflect(eng::TypeBuilder<VehicleInfoLabel>& t) {
    t.Field("label", &VehicleInfoLabel::label).Field("holdSeconds", &VehicleInfoLabel::holdSeconds);
}
