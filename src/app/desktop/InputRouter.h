#pragma once

#include <optional>
#include <vector>

#include <SDL_events.h>

#include "app/render/PointerAndCaret.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"

namespace eng {
class World;
}

// Turns SDL events into what the game sees: a left click presses the button or toggle
// under the pointer (a text field under it takes the keyboard), typed text goes into the
// focused field (Backspace deletes; Enter ends editing, runs onEndEdit and presses the
// field's send button; Escape ends editing and leaves the panel), the panel keys (Esc, E:
// see PanelKeys) press the game's buttons, and the game's keys go to the world's input
// while no field has the keyboard.
class InputRouter {
public:
    // Handles one event for this world; false when it was not one of ours.
    bool Handle(eng::World& world, const SDL_Event& event);
    // Once a frame, after the world stepped: a panel's field that just showed takes the
    // keyboard.
    void Update(eng::World& world);

    // The field being typed into, or null (also once it is hidden or removed).
    eng::InputField* focused() const {
        eng::InputField* f = focused_.get();
        return f && f->isActiveAndEnabled() ? f : nullptr;
    }
    // Ends editing of the focused field (onEndEdit runs) and lets go of the keyboard.
    void EndEdit();
    // Keys held when the window lost the keyboard would otherwise stay held.
    void ReleaseKeys(eng::World& world);

    eng::Vec2 pointer() const { return pointer_; }
    PointerAndCaret View(bool caretVisible) const { return {focused(), pointer_, caretVisible}; }

    static std::optional<eng::Key> GameKey(SDL_Keycode key);

private:
    void Click(eng::World& world, eng::Vec2 at);
    void TypingKey(eng::World& world, SDL_Keycode key);
    bool PanelKey(eng::World& world, SDL_Keycode key);
    void Type(const char* utf8);
    void Backspace();

    eng::Ref<eng::InputField> focused_;
    std::vector<eng::Ref<eng::InputField>> shownBefore_;
    eng::Vec2 pointer_{-1.0e9f, -1.0e9f};
};
