/*
 * Steps a game session frame by frame through DesktopFrames and checks when a frame is presented
 * and when it is held back. Frames returns how many of its frames were presented and Frame whether
 * its one was, while Pixels gives the picture to compare. The tests first bring the scene to rest,
 * then show that a still town presents nothing, that each visible change is presented once, and
 * that a whole booted game with advertisements passes the same check.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>

#include "DesktopFrames.h"
#include "SmallScreen.h"
#include "app/bot/AdSwitches.h"
#include "app/overlay/DevOverlay.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKit.h"
#include "app/session/ServiceKits.h"
#include "app/session/SimulatedOutside.h"
#include "game/SaveSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiBehaviour.h"
#include "platform/ui/GuiPainter.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

// The desktop window presents a frame only when it shows something new; what the player
// sees stays, frame by frame, what drawing every frame showed (DesktopFrames checks it).

namespace {

// Writes its text in the immediate-mode pass.
class Caption : public eng::GuiBehaviour {
public:
    // The text is drawn afresh in each pass and belongs to no widget, so a change to it can be
    // noticed only through what this pass paints.
    void OnGUI(eng::GuiPainter& painter) override {
        painter.DrawText(text, {20, 120, 300, 40}, {24, true, {255, 255, 0, 255}});
    }
    std::string text;
};

class FrameGateTest : public ::testing::Test {
protected:
    // The order follows the dependencies: SDL_ttf before anything that draws text, the kit before
    // the session that uses it, and the screen size before the first frame.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        eng::Log::SetEcho(false);
        kit = ServiceKits::Screenshot([] {});
        session = std::make_unique<GameSession>(store, *kit);
        session->world().SetScreenSize({kW, kH});
        frames = std::make_unique<DesktopFrames>(kW, kH);
    }
    void TearDown() override {
        // Taken down in reverse, each user before what it uses. SDL_ttf goes last because fonts
        // must be closed before TTF_Quit. GoogleTest calls this even after a failed SetUp, and
        // resetting an empty pointer does no harm.
        frames.reset();
        session.reset();
        kit.reset();
        eng::Log::SetEcho(true);
        TTF_Quit();
    }

    // The town after its welcome has settled.
    void StillTown() {
        // At 60 frames a second the welcome gets three seconds to finish, then half a second
        // without a presented frame proves the town still. Tests need this start, or leftover
        // motion would count as their own change.
        session->LoadFirstScene("GamePlay");
        frames->Frames(*session, 180);
        ASSERT_EQ(frames->Frames(*session, 30), 0) << "the town does not stand still";
    }
    eng::World& W() { return session->world(); }
    // Takes the first object of that name and fails the test if it has no button or the button
    // refuses the press. The return type is void because the ASSERT macros need it.
    void Press(const std::string& name) {
        auto all = W().FindAllByName(name);
        ASSERT_FALSE(all.empty()) << name;
        auto* button = all.front()->GetComponent<eng::Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->Press()) << name;
    }
    // The first button in drawing order, whichever it is; the pointer case just needs one that is
    // on the screen.
    const eng::Button* FirstShownButton() {
        for (const eng::Widget* w : eng::UiSystem::DrawOrder(W())) {
            if (const auto* b = dynamic_cast<const eng::Button*>(w))
                return b;
        }
        return nullptr;
    }
    // Matches the whole text exactly, and returns null when no label shows it.
    eng::Label* LabelShowing(const std::string& text) {
        for (eng::Label* l : W().FindObjectsOfType<eng::Label>()) {
            if (l->text == text)
                return l;
        }
        return nullptr;
    }

    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<DesktopFrames> frames;
};

TEST_F(FrameGateTest, AStillTownPresentsNothingNewWhileItsClockRuns) {
    StillTown();
    // The clock is compared as well, to prove that the game really ran: 300 frames at 60 a second
    // are 5 seconds, with nothing presented.
    const double before = W().clock().realTime;
    const std::string picture = frames->Pixels();
    EXPECT_EQ(frames->Frames(*session, 300), 0);
    EXPECT_NEAR(W().clock().realTime - before, 5.0, 0.01);
    EXPECT_EQ(frames->Pixels(), picture);
}

TEST_F(FrameGateTest, WhatChangesOnTheScreenIsPresentedOnce) {
    StillTown();
    // One change with its expected effect. A presented frame need not look different, so
    // pictureChanges is kept apart from the demand that the frame is presented.
    struct Case {
        const char* what;
        std::function<void(PointerAndCaret&, std::string&)> change;
        bool pictureChanges;
    };
    const Case cases[] = {
        {"a changed label (the cash)",
         [&](PointerAndCaret&, std::string&) {
             // Makes sure that the cash label is on the screen with its old value; without it the
             // new amount would have nothing to change.
             ASSERT_NE(LabelShowing("3000"), nullptr);
             SaveSystem::SetPlayerCash(3500);
         },
         true},
        {"a moving car",
         [&](PointerAndCaret&, std::string&) {
             eng::GameObject* player = W().Find("PlayerCharacter");
             eng::GameObject* car = W().Find("Car 01");
             ASSERT_TRUE(player && car);
             // Placed relative to the player, whom the camera follows, so the car lands in view; a
             // move outside the picture would change no pixels.
             car->SetPosition(player->position() + eng::Vec2{4.0f, 2.0f});
         },
         true},
        {"the pointer over a button",
         [&](PointerAndCaret& view, std::string&) {
             const eng::Button* button = FirstShownButton();
             ASSERT_NE(button, nullptr);
             const eng::Rect r = button->ScreenRect();
             // The middle of the button: a left edge at 100 and a width of 60 put the pointer at
             // 130.
             view.pointer = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
         },
         true},
        {"a text the immediate-mode pass writes",
         [&](PointerAndCaret&, std::string&) {
             W().CreateObject("Caption")->AddComponent<Caption>()->text = "Hello";
         },
         true},
        {"a change of that text",
         [&](PointerAndCaret&, std::string&) {
             // Relies on the caption made by the case before it, so these two have to stay in this
             // order.
             W().Find("Caption")->GetComponent<Caption>()->text = "World";
         },
         true},
        {"a note over the game",
         [&](PointerAndCaret&, std::string& note) { note = "Could not open the web page"; }, true},
        {"an expose of the window",
         [&](PointerAndCaret&, std::string&) { frames->gate.Invalidate(); }, false},
    };
    // Each change stays for the next ones.
    PointerAndCaret view;
    std::string note;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = frames->Pixels();
        c.change(view, note);
        // The first frame after the change must be presented and the 30 after it must not, which
        // catches both a missed change and one that keeps presenting.
        EXPECT_TRUE(frames->Frame(*session, view, note));
        EXPECT_EQ(frames->Pixels() != before, c.pictureChanges);
        for (int i = 0; i < 30; ++i)
            EXPECT_FALSE(frames->Frame(*session, view, note)) << "frame " << i << " after it";
    }
}

TEST_F(FrameGateTest, ABootedGamePlayedByHandLooksAsWhenEveryFrameWasDrawn) {
    // With every advertisement on: banners, their frames, count-downs and test ads.
    ASSERT_NE(kit->outside(), nullptr);
    // Switched on before the boot, so that the boot already runs with these values.
    AdSwitches::TurnAllOn(kit->outside()->remote);
    session->Boot();
    // Seven seconds plus six frames, 426 in all; the extra tenth of a second lets the wait run out
    // before the button is pressed.
    frames->Frames(*session, 7 * 60 + 6);
    Press("AgreeButton");
    frames->Frames(*session, 5 * 60 + 6);
    Press("PlayButton");
    frames->Frames(*session, 7 * 60 + 6);
    ASSERT_NE(W().Find("PlayerCharacter"), nullptr);
    // The player walks (the camera follows), the developer overlay opens and refreshes.
    eng::GameObject& player = *W().Find("PlayerCharacter");
    const eng::Vec2 start = player.position();
    for (int i = 1; i <= 30; ++i) {
        // Computed from the start point each time, so rounding does not add up; the walk ends 6
        // units across and 3 up.
        player.SetPosition(start + eng::Vec2{0.2f * i, 0.1f * i});
        frames->Frame(*session);
    }
    frames->Frames(*session, 60);
    eng::GameObject* banner = W().Find("TestBanner");
    ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the town shows its banner";
    // A banner on the screen must not keep the gate open: two seconds pass without a presented
    // frame.
    EXPECT_EQ(frames->Frames(*session, 120), 0) << "the town with its banner stands still";
    DevOverlay::Toggle(W(), nullptr);
    // At least one rather than exactly one, because the open overlay refreshes its contents and
    // may present more.
    EXPECT_GE(frames->Frames(*session, 120), 1) << "the overlay opens";
    DevOverlay::Toggle(W(), nullptr);
    EXPECT_GE(frames->Frames(*session, 60), 1) << "the overlay closes";
}

}  // namespace
