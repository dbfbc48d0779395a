/*
 * Works widgets by name the way a player would. Each action resolves the name, checks that the
 * widget is of the right kind, checks that it is shown, and only then touches it. That order
 * decides the failure: a wrong kind cannot run even if hidden, while a hidden widget of the right
 * kind is a failed expectation.
 */
#include "app/scenario/PlayerHands.h"

#include "app/scenario/NameResolver.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioValues.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

void PlayerHands::RequireShown(const eng::GameObject& object) {
    if (!object.activeInHierarchy())
        throw ScenarioAbort::Failed(NameResolver::DescribeHidden(object));
}

void PlayerHands::Tap(const std::string& name) const {
    eng::GameObject& o = NameResolver(world_).Object(name);
    auto* button = o.GetComponent<eng::Button>();
    auto* toggle = o.GetComponent<eng::Toggle>();
    if (!button && !toggle)
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) + " is not a button");
    RequireShown(o);
    // An object carrying both components is pressed as a button, and its toggle is left alone. A
    // false result means the widget refused the tap.
    const bool pressed = button ? button->Press() : toggle->Click();
    if (!pressed)
        throw ScenarioAbort::Failed("not interactable");
}

void PlayerHands::Type(const std::string& name, const std::string& text) const {
    auto& field = NameResolver(world_).Get<eng::InputField>(name, "an input field");
    RequireShown(field.gameObject());
    // The text has to be in place before the end of the edit is announced, so that handlers of
    // that event run after the change.
    field.SetText(text);
    // Leaving the field ends the edit, as it does for a player.
    field.onEndEdit.Invoke();
}

void PlayerHands::Toggle(const std::string& name, bool on) const {
    auto& toggle = NameResolver(world_).Get<eng::Toggle>(name, "a toggle");
    RequireShown(toggle.gameObject());
    // A toggle already in the wanted state is not clicked, since a click would flip it away; the
    // call then succeeds even if the toggle is locked.
    if (toggle.isOn != on && !toggle.Click())
        throw ScenarioAbort::Failed("not interactable");
}

// Unlike the actions above, this accepts an object of any kind and may find it hidden without
// failing.
void PlayerHands::ExpectShown(const std::string& name, bool shown) const {
    const eng::GameObject& o = NameResolver(world_).Object(name);
    if (o.activeInHierarchy() == shown)
        return;
    throw ScenarioAbort::Failed(shown ? NameResolver::DescribeHidden(o) : "shown");
}
