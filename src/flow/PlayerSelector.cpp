/*
 * Colours the character from the stored selection once, at creation. A missing shape or an index
 * outside the list leaves the look as it is and logs a warning.
 */
#include "flow/PlayerSelector.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/TypeRegistry.h"

void PlayerSelector::Awake() {
    const int selected = eng::PlayerPrefs::GetInt("SelectedPlayer", 0);
    if (!CharacterMesh) {
        eng::Log::Warning("PlayerSelector: no character shape to dress");
        return;
    }
    // With three colours, 0 to 2 pass and 3 is refused; an empty list refuses even the default 0.
    // The size is cast to int so that a negative selection isn't converted to a large unsigned
    // number.
    if (selected < 0 || selected >= static_cast<int>(CharacterMaterils.size())) {
        eng::Log::Warning("PlayerSelector: no look number " + std::to_string(selected) + " among " +
                          std::to_string(CharacterMaterils.size()) +
                          ", the character keeps its look");
        return;
    }
    CharacterMesh->color = CharacterMaterils[static_cast<size_t>(selected)];
}

void PlayerSelector::Reflect(eng::TypeBuilder<PlayerSelector>& t) {
    t.Field("CharacterMesh", &PlayerSelector::CharacterMesh)
        .Field("CharacterMaterils", &PlayerSelector::CharacterMaterils);
}
