#pragma once

#include <string>

namespace eng {
class Button;
class InputField;
class World;
}  // namespace eng

// The desktop's keys for the game's panels, pressing the game's own buttons so that every
// effect of a click happens (sounds, events, pausing): Esc takes the way out of the topmost
// shown panel (the pause panel's Resume included) or, in the town with no panel open, the
// pause button; E closes the car panel; Enter in a field presses the button that sends it.
class PanelKeys {
public:
    // True when Esc pressed a button or closed the developer overlay.
    static bool Escape(eng::World& world);
    // True when the car panel was the topmost one and E closed it.
    static bool CloseCarPanel(eng::World& world);
    // The button that sends what was typed into `field`, or null.
    static eng::Button* SubmitButtonOf(const eng::InputField& field);
    // A field that takes the keyboard the moment its panel opens.
    static bool TakesFocusOnShow(const eng::InputField& field);

    // The panel named in the table whose object is topmost on the screen; empty in the
    // town (or when a panel not in the table, such as an advertisement, covers the screen:
    // then `blocked` is set).
    static std::string TopmostPanel(const eng::World& world, bool* blocked = nullptr);
};
