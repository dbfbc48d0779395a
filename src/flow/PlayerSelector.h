#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/ShapeRenderer.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Dresses the player's character at creation in the look stored as "SelectedPlayer"
// (default 0): the character's shape takes that colour of CharacterMaterils.
class PlayerSelector : public eng::Component {
public:
    eng::Ref<eng::ShapeRenderer> CharacterMesh;
    std::vector<eng::Color> CharacterMaterils;

    void Awake() override;

    static void Reflect(eng::TypeBuilder<PlayerSelector>& t);
};
