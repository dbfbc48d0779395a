// The navigation markers on their own: a camera, a player and two markers. A marker keeps
// its placement while nothing it is placed from changes, so each kind of change must move it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/packages/HudNavigationElement.h"
#include "game/packages/HudNavigationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One world is carried through a chain of changes, and after each the system's result is compared
// with a placement computed independently from the camera.
TEST(HudNavigationSystem, MarkersFollowEveryChangeOfWhatTheyArePlacedFrom) {
    eng::World world;
    eng::GameObject* player = world.CreateObject("Player");
    eng::GameObject* rig = world.CreateObject("Rig");
    // The camera hangs under the rig, so moving the rig shifts its view without any change to the
    // camera object itself.
    auto* camera = world.CreateObject("Camera", rig)->AddComponent<eng::Camera>();
    eng::GameObject* near = world.CreateObject("Near");
    eng::GameObject* far = world.CreateObject("Far");
    near->SetPosition({3.0f, 2.0f});
    far->SetPosition({150.0f, -90.0f});
    // Each marker is a child of the object it marks and moves along with it.
    auto* nearMarker = world.CreateObject("NearMarker", near)->AddComponent<HudNavigationElement>();
    auto* farMarker = world.CreateObject("FarMarker", far)->AddComponent<HudNavigationElement>();
    auto* nav = world.CreateObject("Nav")->AddComponent<HudNavigationSystem>();
    nav->SetTracked(player, camera);
    world.Step(kFrame);

    // Where a marker belongs, worked out here from the camera as it stands.
    auto check = [&](const std::string& what) {
        const eng::Vec2 screen = world.screenSize();
        for (const HudNavigationElement* m : {nearMarker, farMarker}) {
            const eng::Vec2 at = m->gameObject().position();
            const eng::Vec2 p = camera->WorldToScreen(at, screen);
            const eng::Vec2 d = p - screen * 0.5f;
            // Half the screen less the margin: at 480 x 640 with a margin of 60 the limits are 180
            // across and 260 down from the centre.
            const float halfW = screen.x * 0.5f - nav->edgeMargin;
            const float halfH = screen.y * 0.5f - nav->edgeMargin;
            const bool inside = std::fabs(d.x) <= halfW && std::fabs(d.y) <= halfH;
            const std::string name = what + ": " + m->gameObject().name();
            EXPECT_FLOAT_EQ(m->distance, eng::Distance(player->position(), at)) << name;
            EXPECT_EQ(m->onEdge, !inside) << name;
            // Only the value that matters for the marker's state is compared: the screen position
            // inside, the angle on the edge.
            if (inside) {
                EXPECT_EQ(m->screenPosition, p) << name;
            } else {
                // The minus flips y, so an offset of (0, -100) gives 90 degrees.
                EXPECT_FLOAT_EQ(m->edgeAngle, std::atan2(-d.y, d.x) * eng::kDegreesPerRadian)
                    << name;
            }
        }
    };
    check("at the start");
    // Makes sure the run starts with one marker of each kind, so both branches of the check are
    // used.
    ASSERT_FALSE(nearMarker->onEdge);
    ASSERT_TRUE(farMarker->onEdge);

    // The changes add up, so their order matters: when Far goes to (22, -8) the rig already stands
    // at (20, -10), 2 units off on each axis. The check works out inside or edge afresh and does
    // not rely on the wording of an entry.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing changes", [] {}},
        {"the player walks",
         [&] {
             player->SetPosition({-6.0f, 1.0f});
         }},
        {"the camera's rig moves",
         [&] {
             rig->SetPosition({20.0f, -10.0f});
         }},
        {"the camera turns", [&] { camera->yaw = 35.0f; }},
        {"the camera tilts", [&] { camera->pitch = 40.0f; }},
        {"a car drives on screen",
         [&] {
             far->SetPosition({22.0f, -8.0f});
         }},
        {"a car drives off screen",
         [&] {
             near->SetPosition({-140.0f, 60.0f});
         }},
        {"the window changes",
         [&] {
             world.SetScreenSize({480.0f, 640.0f});
         }},
        {"the edge margin changes", [&] { nav->edgeMargin = 60.0f; }},
    };
    for (const auto& [what, change] : changes) {
        change();
        world.Step(kFrame);
        check(what);
    }

    // A disabled marker is left where it was; enabled again, it is placed anew.
    farMarker->SetEnabled(false);
    // Read before Far moves, so an equal value after the step shows the disabled marker was passed
    // over.
    const eng::Vec2 left = farMarker->screenPosition;
    far->SetPosition({-20.0f, 5.0f});
    world.Step(kFrame);
    EXPECT_EQ(farMarker->screenPosition, left);
    // Far moved while its marker was off; the first frame after enabling has to catch up with
    // that.
    farMarker->SetEnabled(true);
    world.Step(kFrame);
    check("enabled again");
}

}  // namespace
