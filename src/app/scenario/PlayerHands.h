#pragma once

#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

// The player's hands on the screen, shared by scenario scripts and the trade bot: tapping a
// button or toggle, typing into a field, switching a toggle, and looking whether something
// shows. Like a person, they reach only what is shown and interactable. Failures throw
// ScenarioAbort: a name that is not such a widget cannot run; a hidden or locked widget is an
// expectation that did not hold ("not interactable", "hidden (parent X is hidden)").
class PlayerHands {
public:
    explicit PlayerHands(const eng::World& world) : world_(world) {}

    void Tap(const std::string& name) const;
    // Types the whole text, then leaves the field (its edit ends, as for a player).
    void Type(const std::string& name, const std::string& text) const;
    void Toggle(const std::string& name, bool on) const;
    // Whether the named object shows, failing with what was found instead.
    void ExpectShown(const std::string& name, bool shown) const;

    static void RequireShown(const eng::GameObject& object);

private:
    const eng::World& world_;
};
