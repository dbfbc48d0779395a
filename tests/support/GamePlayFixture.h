#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/session/GameSession.h"
#include "game/Car.h"
#include "game/CarManager.h"
#include "game/GamePlayHUD.h"
#include "game/SaveSystem.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

// The real "GamePlay" scene (world, screen and bus stops) on an in-memory store, driven by
// frames of the virtual clock and by button presses as a player makes them.
class GamePlayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { Load(); }

    // Starts a new run on the same store; `prices` replace catalogue prices by car index.
    void Load() {
        session.reset();
        for (const auto& [index, price] : prices)
            CarManager::PriceOverrides()[index] = price;
        eng::Log::ClearLines();
        session = std::make_unique<GameSession>(SessionStore(), eng::Services{});
        // Home leads to the menu; a bare stand-in keeps these runs to the gameplay scene.
        session->world().resources().PutScene("MainMenu", {{"objects", nlohmann::json::array()}});
        session->LoadFirstScene("GamePlay");
        Step(2);  // the cars are created in the first frame and start in the second
    }

    // A new run on an empty store.
    void FreshInstall() {
        session.reset();
        store = eng::MemoryPreferenceStore{};
        Load();
    }

    // The store the runs are given; a fixture may put a test double in front of `store`.
    virtual eng::PreferenceStore& SessionStore() { return store; }

    eng::World& W() { return session->world(); }
    GamePlayHUD& Hud() {
        auto* hud = W().FindObjectOfType<GamePlayHUD>(true);
        EXPECT_NE(hud, nullptr);
        return *hud;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            session->Step(kFrame);
    }
    void RunFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Any live object of that name, shown ones first.
    eng::GameObject* Obj(const std::string& name) {
        auto all = W().FindAllByName(name);
        EXPECT_FALSE(all.empty()) << "no object named " << name;
        return all.empty() ? nullptr : all.front();
    }
    bool Shown(const std::string& name) {
        eng::GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    eng::Button& ButtonOf(const std::string& name) {
        auto* b = Obj(name)->GetComponent<eng::Button>();
        EXPECT_NE(b, nullptr) << name << " is no button";
        return *b;
    }
    // A press as a player makes it: false when the button is hidden or locked.
    bool Press(const std::string& name) { return ButtonOf(name).Press(); }
    std::string Text(const std::string& name) {
        auto* l = Obj(name)->GetComponent<eng::Label>();
        EXPECT_NE(l, nullptr) << name << " is no label";
        return l ? l->text : "";
    }
    void Type(const std::string& text) {
        Obj("OfferPriceInputField")->GetComponent<eng::InputField>()->SetText(text);
    }

    int Cash() { return SaveSystem::GetPlayerCash(); }
    void SetCash(int cash) { SaveSystem::SetPlayerCash(cash); }

    Car* CarByIndex(int index) {
        for (Car* c : W().FindObjectsOfType<Car>(true)) {
            if (c->carIndex == index)
                return c;
        }
        return nullptr;
    }
    eng::GameObject& Character() { return *Obj("PlayerCharacter"); }
    VehicleEnterExitManager& Vehicles() {
        return *W().FindObjectOfType<VehicleEnterExitManager>(true);
    }

    // Walks up to the vehicle and presses the car-enter button.
    void WalkUpAndInteract(eng::GameObject& vehicle) {
        Character().SetPosition(vehicle.position() + eng::Vec2{2.5f, 0.0f});
        Step();
        ASSERT_TRUE(Press("CarEnterButton"));
    }
    // Opens the car's panel, buys it with the cash held and leaves the panel open.
    void BuyWithCash(Car& car, int cash) {
        SetCash(cash);
        WalkUpAndInteract(car.gameObject());
        ASSERT_TRUE(Press("BuyButton"));
        ASSERT_TRUE(car.isPurchased);
    }
    void DriveOwned(Car& car) {
        if (!Shown("DriveButton"))
            WalkUpAndInteract(car.gameObject());
        ASSERT_TRUE(Press("DriveButton"));
        ASSERT_TRUE(Vehicles().IsDriving());
    }
    // Puts the driven vehicle inside the office zone and lets physics notice it.
    void ArriveAtOffice(eng::GameObject& vehicle) {
        vehicle.SetPosition({12.0f, 12.0f});
        Step(2);
    }

    eng::MemoryPreferenceStore store;
    std::map<int, int> prices;
    std::unique_ptr<GameSession> session;
};
