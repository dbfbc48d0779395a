/*
 * Routes each SDL event by whether a text field has the keyboard. With a focused field, key
 * presses edit or leave it and go no further; otherwise a press is offered to the panel keys first
 * and reaches the world's input only if they decline it. Clicks and Update move the focus, and
 * EndEdit is the one way out that tells the field's listeners. Focus is held through a Ref and
 * read through focused(), so a hidden field stops receiving text without being told.
 */
#include "app/desktop/InputRouter.h"

#include <algorithm>
#include <cstring>

#include "app/desktop/PanelKeys.h"
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace {

// Length in bytes of a UTF-8 character, from its first byte: 0xC3 shifted right by 5 is 6, so 2
// bytes. A stray continuation byte counts as 1, which keeps the loop in Type moving forward.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

}  // namespace

std::optional<eng::Key> InputRouter::GameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_w:
            return eng::Key::W;
        case SDLK_a:
            return eng::Key::A;
        case SDLK_s:
            return eng::Key::S;
        case SDLK_d:
            return eng::Key::D;
        case SDLK_UP:
            return eng::Key::Up;
        case SDLK_DOWN:
            return eng::Key::Down;
        case SDLK_LEFT:
            return eng::Key::Left;
        case SDLK_RIGHT:
            return eng::Key::Right;
        case SDLK_SPACE:
            return eng::Key::Space;
        case SDLK_e:
            return eng::Key::E;
        case SDLK_f:
            return eng::Key::F;
        case SDLK_ESCAPE:
            return eng::Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return eng::Key::Enter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return eng::Key::Shift;
        case SDLK_BACKSPACE:
            return eng::Key::Backspace;
        default:
            return std::nullopt;
    }
}

bool InputRouter::Handle(eng::World& world, const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT)
                return false;
            pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            Click(world, pointer_);
            return true;
        case SDL_TEXTINPUT:
            if (!focused())
                return false;
            Type(e.text.text);
            return true;
        case SDL_KEYDOWN: {
            if (focused()) {
                TypingKey(world, e.key.keysym.sym);
                // Typing must not walk the character as well.
                return true;
            }
            // Repeats are skipped so that holding Esc does not close one panel after another, or
            // pause and resume in turn. A press used up here never reaches the world, so the E
            // that closes the car panel does not also act in the game.
            if (!e.key.repeat && PanelKey(world, e.key.keysym.sym))
                return true;
            const auto key = GameKey(e.key.keysym.sym);
            if (!key)
                return false;
            world.input().Press(*key);
            return true;
        }
        case SDL_KEYUP: {
            // Always let go, so a key held while a field took the keyboard does not stick.
            const auto key = GameKey(e.key.keysym.sym);
            if (!key)
                return false;
            world.input().Release(*key);
            return true;
        }
        default:
            return false;
    }
}

void InputRouter::TypingKey(eng::World& world, SDL_Keycode k) {
    eng::InputField* field = focused();
    if (k == SDLK_BACKSPACE) {
        Backspace();
    } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        // Enter sends what was typed, as a click on the button beside the field would.
        eng::Button* submit = PanelKeys::SubmitButtonOf(*field);
        // Editing ends before the press, so the onEndEdit listeners have run by the time the
        // button acts; they may also have hidden it, hence the check afterwards.
        EndEdit();
        if (submit && submit->gameObject().activeInHierarchy())
            submit->Press();
    } else if (k == SDLK_ESCAPE) {
        // Esc leaves the field and, as anywhere else, the panel it is on.
        EndEdit();
        PanelKeys::Escape(world);
    }
}

bool InputRouter::PanelKey(eng::World& world, SDL_Keycode k) {
    if (k == SDLK_ESCAPE)
        return PanelKeys::Escape(world);
    // False when the car panel is not on top, which lets E carry on as an ordinary game key.
    if (k == SDLK_e)
        return PanelKeys::CloseCarPanel(world);
    return false;
}

void InputRouter::Update(eng::World& world) {
    // A field that is the point of its panel takes the keyboard as the panel opens.
    std::vector<eng::Ref<eng::InputField>> shown;
    for (eng::InputField* field : world.FindObjectsOfType<eng::InputField>()) {
        if (!field->isActiveAndEnabled() || !PanelKeys::TakesFocusOnShow(*field))
            continue;
        shown.emplace_back(field);
        // Only the change from hidden to shown counts. Without this test, a field the player had
        // just left would take the keyboard back on the next frame.
        const bool wasShown = std::any_of(shownBefore_.begin(), shownBefore_.end(),
                                          [field](const auto& r) { return r.get() == field; });
        if (!wasShown && !focused())
            focused_ = field;
    }
    // Replaced whole, so a field hidden this frame drops out and counts as new when it shows
    // again.
    shownBefore_ = std::move(shown);
}

void InputRouter::Click(eng::World& world, eng::Vec2 at) {
    eng::Widget* hit = eng::UiSystem::HitTest(world, at);
    // The hit may be a child of the field, such as its text, so the parents are searched too.
    eng::InputField* field =
        hit ? hit->gameObject().GetComponentInParent<eng::InputField>() : nullptr;
    // Clicking the field already in use must not end its edit and run onEndEdit.
    if (field && field == focused())
        return;
    // Ends the old edit before the click is passed on, so a button pressed next finds it finished.
    EndEdit();
    if (field) {
        focused_ = field;
        return;
    }
    eng::UiSystem::Click(world, at);
}

void InputRouter::EndEdit() {
    eng::InputField* field = focused();
    // Cleared before the listeners run, so one that calls EndEdit again does not set off a second
    // onEndEdit.
    focused_ = nullptr;
    if (field)
        field->onEndEdit.Invoke();
}

void InputRouter::ReleaseKeys(eng::World& world) {
    world.input().ReleaseAll();
}

// Needs a focused field: the pointer is used unchecked, and Handle tests for it before calling.
void InputRouter::Type(const char* utf8) {
    eng::InputField* field = focused();
    std::string text = field->text;
    // Zero or less means no limit; otherwise it is compared with the text's size in bytes.
    const size_t limit = field->characterLimit > 0 ? static_cast<size_t>(field->characterLimit) : 0;
    for (size_t at = 0, size = std::strlen(utf8); at < size;) {
        // The cut to what remains keeps a sequence broken off at the end from reading past the
        // string.
        const size_t n = std::min(CodePointLength(static_cast<unsigned char>(utf8[at])), size - at);
        // Whole characters only, so the limit never splits one.
        if (limit && text.size() + n > limit)
            break;
        text.append(utf8 + at, n);
        at += n;
    }
    field->text = std::move(text);
}

void InputRouter::Backspace() {
    eng::InputField* field = focused();
    std::string& text = field->text;
    if (text.empty())
        return;
    // Steps back over continuation bytes to the character's first byte. For "a" and "é" (61 C3
    // A9), at goes from 2 to 1 and the erase leaves "a".
    size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    text.erase(at);
}
