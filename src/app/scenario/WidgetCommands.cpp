/*
 * Registers the script commands that work the interface's widgets or check their state. The acting
 * commands and the two visibility checks go through a PlayerHands made for each call, while the
 * text, interactable and fill checks find the object by name and read its component directly.
 * Those direct checks return silently when they hold; they throw CannotRun for a widget without
 * text or an interactable state, and Failed, with the state found, when the value differs.
 */
#include "app/scenario/WidgetCommands.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/scenario/NameResolver.h"
#include "app/scenario/PlayerHands.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace {

using Args = ScenarioCommandTable::Args;

// Lets a script write a rounded decimal: 0.3333 matches a fill of one third (off by about
// 0.00003), while 0.333 (off by about 0.0003) does not.
constexpr float kFillTolerance = 0.0001f;

// The text a label, input field, button or toggle shows.
std::optional<std::string> TextOf(const eng::GameObject& o) {
    // The first component found wins, so an object with both a Label and a Button answers with the
    // label's text.
    if (auto* label = o.GetComponent<eng::Label>())
        return label->text;
    if (auto* field = o.GetComponent<eng::InputField>())
        return field->text;
    if (auto* button = o.GetComponent<eng::Button>())
        return button->text;
    if (auto* toggle = o.GetComponent<eng::Toggle>())
        return toggle->text;
    // Not the same as an empty text: a label showing nothing returns an empty string, which
    // ExpectText compares like any other.
    return std::nullopt;
}

// The text is read whether or not the widget is shown (as expect-fill and expect-interactable
// read theirs); visibility has its own commands.
void ExpectText(const NameResolver& names, const std::string& name, const std::string& text,
                bool prefixOnly) {
    const eng::GameObject& o = names.Object(name);
    const std::optional<std::string> shown = TextOf(o);
    if (!shown)
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) +
                                       " is not a label or an input field");
    // compare stops at the end of a shorter shown text, so "Sco" does not start with "Score" and
    // nothing is read past its end. An empty prefix matches every text.
    const bool holds = prefixOnly ? shown->compare(0, text.size(), text) == 0 : *shown == text;
    if (holds)
        return;
    if (o.activeInHierarchy())
        throw ScenarioAbort::Failed("shown " + ScenarioValues::Quote(*shown));
    throw ScenarioAbort::Failed(NameResolver::DescribeHidden(o) + ", text " +
                                ScenarioValues::Quote(*shown));
}

// Only the widget's own interactable flag and its component's enabled state count. A widget hidden
// by its parent can still pass as interactable; hiding is only added to the failure message.
void ExpectInteractable(const NameResolver& names, const std::string& name, bool interactable) {
    const eng::GameObject& o = names.Object(name);
    bool is = false;
    if (auto* button = o.GetComponent<eng::Button>())
        is = button->interactable && button->enabled();
    else if (auto* toggle = o.GetComponent<eng::Toggle>())
        is = toggle->interactable && toggle->enabled();
    else
        throw ScenarioAbort::CannotRun(ScenarioValues::Quote(name) + " is not a button");
    if (is == interactable)
        return;
    std::string found = is ? "interactable" : "not interactable";
    if (!o.activeInHierarchy())
        found += " (and " + NameResolver::DescribeHidden(o) + ")";
    throw ScenarioAbort::Failed(found);
}

void ExpectFill(const NameResolver& names, const std::string& name, const std::string& value) {
    const auto& image = names.Get<eng::Image>(name, "an image");
    const double want = ScenarioArgs::Number(value, "VALUE");
    if (std::fabs(image.fillAmount - want) <= kFillTolerance + 1e-7)
        return;
    throw ScenarioAbort::Failed("fill " + ScenarioValues::FormatFloat(image.fillAmount));
}

}  // namespace

void WidgetCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    // Handlers keep a copy of this lambda, which refers to the run, so the run must outlive the
    // table's use. The world is asked for at each call, not at registration.
    auto hands = [&run] { return PlayerHands(run.world()); };
    t.Add("tap", {"NAME"}, [hands](const Args& a) { hands().Tap(a[0]); });
    t.Add("type", {"NAME", "TEXT"}, [hands](const Args& a) { hands().Type(a[0], a[1]); });
    t.Add("toggle", {"NAME", "STATE"}, [&run, hands](const Args& a) {
        // A name that is no toggle is reported before a STATE that is neither on nor off.
        run.names().Get<eng::Toggle>(a[0], "a toggle");
        hands().Toggle(a[0], ScenarioArgs::Choice(a[1], "on", "off"));
    });
    t.Add("expect-visible", {"NAME"}, [hands](const Args& a) { hands().ExpectShown(a[0], true); });
    t.Add("expect-hidden", {"NAME"}, [hands](const Args& a) { hands().ExpectShown(a[0], false); });
    t.Add("expect-text", {"NAME", "TEXT"},
          [&run](const Args& a) { ExpectText(run.names(), a[0], a[1], false); });
    t.Add("expect-text-starts", {"NAME", "TEXT"},
          [&run](const Args& a) { ExpectText(run.names(), a[0], a[1], true); });
    t.Add("expect-interactable", {"NAME"},
          [&run](const Args& a) { ExpectInteractable(run.names(), a[0], true); });
    t.Add("expect-not-interactable", {"NAME"},
          [&run](const Args& a) { ExpectInteractable(run.names(), a[0], false); });
    t.Add("expect-fill", {"NAME", "VALUE"},
          [&run](const Args& a) { ExpectFill(run.names(), a[0], a[1]); });
}
