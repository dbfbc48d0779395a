/*
 * Checks which GuiBehaviour components GuiPass::Run calls, and in what order. Each NameDrawer
 * writes its name into a recording painter and Drawn reads the names back, so one comparison
 * covers both choice and order. In the drawing test the world is stepped after the objects change
 * and before the pass, and the painter is cleared between the passes so that the second result
 * stands alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingGuiPainter.h"
#include "platform/core/World.h"
#include "platform/ui/GuiBehaviour.h"
#include "platform/ui/GuiPass.h"

namespace {

// Draws its name as a text each pass.
class NameDrawer : public eng::GuiBehaviour {
public:
    explicit NameDrawer(std::string name) : name_(std::move(name)) {}
    void OnGUI(eng::GuiPainter& painter) override { painter.DrawText(name_, {0, 0, 10, 10}, {}); }

private:
    std::string name_;
};

std::vector<std::string> Drawn(const RecordingGuiPainter& p) {
    std::vector<std::string> out;
    for (const auto& t : p.texts)
        out.push_back(t.text);
    return out;
}

TEST(GuiPassTest, DrawsEnabledDrawersOfShownObjectsInCreationOrder) {
    eng::World world;
    eng::GameObject* a = world.CreateObject("a");
    a->AddComponent<NameDrawer>("a");
    eng::GameObject* hidden = world.CreateObject("hidden");
    hidden->AddComponent<NameDrawer>("hidden");
    hidden->SetActive(false);
    eng::GameObject* parent = world.CreateObject("parent");
    world.CreateObject("child", parent)->AddComponent<NameDrawer>("child");
    auto* off = world.CreateObject("off")->AddComponent<NameDrawer>("off");
    off->SetEnabled(false);
    world.Step(0.1f);

    RecordingGuiPainter painter;
    eng::GuiPass::Run(world, painter);
    EXPECT_EQ(Drawn(painter), (std::vector<std::string>{"a", "child"}));

    // The three changes take one rule each: child is still active itself and goes only because of
    // its parent, off comes in because it is enabled, and a goes with its object.
    parent->SetActive(false);
    off->SetEnabled(true);
    world.Destroy(a);
    world.Step(0.1f);
    painter.Clear();
    eng::GuiPass::Run(world, painter);
    EXPECT_EQ(Drawn(painter), (std::vector<std::string>{"off"}));
}

TEST(GuiPassTest, AWorldWithoutDrawersDrawsNothing) {
    eng::World world;
    world.CreateObject("plain");
    RecordingGuiPainter painter;
    eng::GuiPass::Run(world, painter);
    EXPECT_TRUE(painter.texts.empty());
    EXPECT_TRUE(painter.pictures.empty());
}

}  // namespace
