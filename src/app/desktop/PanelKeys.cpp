#include "app/desktop/PanelKeys.h"

#include <array>
#include <cstring>

#include "app/overlay/DevOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"

namespace {

// A panel and the button (or toggle) that leaves it, inside it or, `beside`, next to it; no
// button: Esc does nothing while the panel is on top (a trip, a scene loading, a choice that
// must be made).
struct WayOut {
    const char* panel;
    const char* button;
    bool beside = false;
};

constexpr std::array<WayOut, 17> kWaysOut{{
    {"RewardConfirmationPanel", "RewardConfirmationPanelClose"},  // as No Thanks
    {"PausePanel", "ResumeButton"},
    {"LoadingPanel", nullptr},
    {"TravelingLoadingPanel", nullptr},
    {"NegotiationPanel", "LeaveNegotiationPanel"},
    {"BargainPanel", nullptr},
    {"ConfrirmationPanel", "No_I_Want_To_Keep_This_Car"},
    {"CarPurchasedPanel", "CarPurchasedPanelClose"},
    {"CarSoldPanel", "CarSoldPanelClose"},
    {"ObjectivePanel", "ObjectivePanelClose"},
    {"TravelingOptionsPanel", "CloseTravelingOptionsPanel"},
    {"RewardAdsStore", "CloseRewardAdsStore"},
    {"CarDetailPanel", "CloseCarDetailPanel"},
    {"ExitPanel", "BackToMainMenuFromExit"},
    {"WelcomeTip", "WelcomeTipClose"},
    {"AboutPanel", "AboutToggle", true},
    {"MenuCanvas", nullptr},
}};

// A field and the button beside it that sends what was typed.
struct Submit {
    const char* field;
    const char* button;
};
constexpr std::array<Submit, 1> kSubmits{{{"OfferPriceInputField", "OfferPriceButton"}}};

constexpr const char* kPauseButton = "PauseButton";
constexpr const char* kCarPanel = "CarDetailPanel";
// A widget over this share of the screen that no table knows (an advertisement, a dialog of
// the framework) has the player's attention: Esc leaves it alone.
constexpr float kCoveringShare = 0.4f;

const WayOut* WayOutOf(const std::string& name) {
    for (const WayOut& w : kWaysOut) {
        if (name == w.panel)
            return &w;
    }
    return nullptr;
}

eng::GameObject* FindBelow(eng::GameObject& root, const std::string& name) {
    for (eng::GameObject* child : root.children()) {
        if (child->name() == name)
            return child;
        if (eng::GameObject* found = FindBelow(*child, name))
            return found;
    }
    return nullptr;
}

bool PressIn(eng::GameObject& root, const char* name) {
    eng::GameObject* o = FindBelow(root, name);
    if (!o || !o->activeInHierarchy())
        return false;
    if (auto* button = o->GetComponent<eng::Button>())
        return button->Press();
    auto* toggle = o->GetComponent<eng::Toggle>();
    return toggle && toggle->Click();
}

// The topmost shown object that the table names, with the table's entry.
eng::GameObject* Topmost(const eng::World& world, const WayOut** way, bool* blocked) {
    const eng::Vec2 screen = world.screenSize();
    const std::vector<eng::Widget*> order = eng::UiSystem::DrawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (eng::GameObject* o = &(*it)->gameObject(); o; o = o->parent()) {
            if (const WayOut* w = WayOutOf(o->name())) {
                *way = w;
                return o;
            }
        }
        const eng::Rect r = (*it)->ScreenRect();
        if ((*it)->raycastTarget && r.w * r.h >= screen.x * screen.y * kCoveringShare) {
            if (blocked)
                *blocked = true;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

std::string PanelKeys::TopmostPanel(const eng::World& world, bool* blocked) {
    const WayOut* way = nullptr;
    if (blocked)
        *blocked = false;
    eng::GameObject* panel = Topmost(world, &way, blocked);
    return panel ? panel->name() : std::string();
}

bool PanelKeys::Escape(eng::World& world) {
    // The developer overlay is drawn above everything the game shows: Esc closes it first.
    if (DevOverlay::IsOpen(world)) {
        DevOverlay::Close(world);
        return true;
    }
    const WayOut* way = nullptr;
    bool blocked = false;
    if (eng::GameObject* panel = Topmost(world, &way, &blocked))
        return way->button &&
               PressIn(way->beside && panel->parent() ? *panel->parent() : *panel, way->button);
    if (blocked)
        return false;
    // In the town: pause, through the game's own button.
    for (eng::GameObject* o : world.FindAllByName(kPauseButton)) {
        auto* button = o->GetComponent<eng::Button>();
        if (button && o->activeInHierarchy() && button->Press())
            return true;
    }
    return false;
}

bool PanelKeys::CloseCarPanel(eng::World& world) {
    const WayOut* way = nullptr;
    eng::GameObject* panel = Topmost(world, &way, nullptr);
    return panel && std::strcmp(way->panel, kCarPanel) == 0 && PressIn(*panel, way->button);
}

eng::Button* PanelKeys::SubmitButtonOf(const eng::InputField& field) {
    const eng::GameObject& o = field.gameObject();
    for (const Submit& s : kSubmits) {
        if (o.name() != s.field || !o.parent())
            continue;
        if (eng::GameObject* b = FindBelow(*o.parent(), s.button))
            return b->GetComponent<eng::Button>();
    }
    return nullptr;
}

bool PanelKeys::TakesFocusOnShow(const eng::InputField& field) {
    for (const Submit& s : kSubmits) {
        if (field.gameObject().name() == s.field)
            return true;
    }
    return false;
}
