/*
 * Checks that copying a hidden dialog gives a visible sibling under the same parent, with the same
 * name, widget values, children and button callbacks. One tree carries all the cases: two widgets
 * on the root, a button child, a hidden child and a component that the copier does not support.
 * The template must come out unchanged, and the unsupported component must be left out with a log
 * line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ui/WidgetTreeCopy.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace {

// A component type known only to this test, so the copier cannot have support for it.
class Marker : public eng::Component {};

}  // namespace

TEST(WidgetTreeCopyTest, ACopyIsShownBesideItsTemplateWithItsWidgetsAndCallbacks) {
    eng::World world;
    eng::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* dialog = world.CreateObject("Dialog", canvas);
    auto* panel = dialog->AddComponent<eng::Panel>();
    panel->color = {1, 2, 3, 255};
    panel->anchorMin = {0.2f, 0.7f};
    panel->raycastTarget = false;
    auto* label = dialog->AddComponent<eng::Label>();
    label->text = "No Ad Available Right Now";
    label->fontSize = 46;
    int presses = 0;
    auto* button = world.CreateObject("Ok", dialog)->AddComponent<eng::Button>();
    // The callback counts in a local variable by reference, so a press on the copy shows up here
    // only if the callback was copied along.
    button->onClick.Add([&presses] { ++presses; });
    world.CreateObject("Hint", dialog)->SetActive(false);
    dialog->AddComponent<Marker>();
    dialog->SetActive(false);
    // Empties the log so that the message searched for below can only come from this copy.
    eng::Log::ClearLines();

    eng::GameObject* copy = WidgetTreeCopy::Copy(*dialog);
    ASSERT_NE(copy, dialog);
    EXPECT_EQ(copy->name(), "Dialog");
    EXPECT_EQ(copy->parent(), canvas);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(dialog->activeSelf()) << "the template stays hidden";
    const auto* panelCopy = copy->GetComponent<eng::Panel>();
    ASSERT_NE(panelCopy, nullptr);
    EXPECT_EQ(panelCopy->color.b, 3);
    EXPECT_FLOAT_EQ(panelCopy->anchorMin.y, 0.7f);
    EXPECT_FALSE(panelCopy->raycastTarget);
    const auto* labelCopy = copy->GetComponent<eng::Label>();
    ASSERT_NE(labelCopy, nullptr);
    EXPECT_EQ(labelCopy->text, "No Ad Available Right Now");
    EXPECT_EQ(labelCopy->fontSize, 46);
    EXPECT_EQ(copy->GetComponent<Marker>(), nullptr);
    const auto lines = eng::Log::Lines();
    // Looks for part of a line, since the message goes on after these words; the path names the
    // template from the canvas down.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Copy of Canvas/Dialog: a component of type") != std::string::npos;
    })) << "the left-out component is named";
    ASSERT_EQ(copy->children().size(), 2u);
    // Children keep their order, Ok then Hint. Only the root of the copy is switched on.
    EXPECT_FALSE(copy->children()[1]->activeSelf()) << "a hidden child stays hidden";
    ASSERT_TRUE(copy->children()[0]->GetComponent<eng::Button>()->Press());
    EXPECT_EQ(presses, 1);
}
