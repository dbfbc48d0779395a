// The vehicle enter/exit package on its own: a world with a character, a vehicle and the
// manager, with no game in it, first without rules and then with recording rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFrame.h"
#include "game/CarEnterExitRules.h"
#include "game/packages/CharacterEnterExit.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "game/packages/VehicleEnterExitRules.h"
#include "game/packages/VehicleInfoLabel.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"

namespace {

// Writes down each call the package makes; lets the driver out when `mayGetOut` says so.
class RecordingRules : public VehicleEnterExitRules {
public:
    mutable std::vector<std::string> calls;
    bool mayGetOut = true;

    void Configure(VehicleEnterExitManager&) const override { calls.push_back("Configure"); }
    void Interact(VehicleEnterExitManager&) const override { calls.push_back("Interact"); }
    void GetInVehicleIfVehicleIsPurchased(VehicleEnterExitManager& m) const override {
        calls.push_back("GetIn");
        if (VehicleController* target = m.TargetVehicle())
            m.EnterVehicle(*target);
    }
    bool MayGetOut(const VehicleEnterExitManager&) const override {
        calls.push_back("MayGetOut");
        return mayGetOut;
    }
    void OnVehicleLost(VehicleEnterExitManager&) const override {
        calls.push_back("OnVehicleLost");
    }
};

class VehicleEnterExitPackageTest : public ::testing::Test {
protected:
    void SetUp() override { VehicleEnterExitManager::SetRules(nullptr); }
    // The game registers its rules for every run; put them back for the tests after this.
    void TearDown() override { VehicleEnterExitManager::SetRules(&CarEnterExitRules::Instance()); }

    // Builds the scene; the manager starts (and configures) in the first frame.
    void Build() {
        character = world.CreateObject("Character");
        enterExit = character->AddComponent<CharacterEnterExit>();
        vehicleObject = world.CreateObject("Vehicle");
        vehicleObject->SetPosition({2.0f, 0.0f});
        vehicle = vehicleObject->AddComponent<VehicleController>();
        button = world.CreateObject("EnterButton");
        eng::GameObject* info = world.CreateObject("Info");
        label = info->AddComponent<eng::Label>();
        infoLabel = info->AddComponent<VehicleInfoLabel>();
        infoLabel->label = label;
        manager = world.CreateObject("Manager")->AddComponent<VehicleEnterExitManager>();
        manager->character = character;
        manager->enterButton = button;
        manager->infoLabel = infoLabel;
        world.Step(kFrame);
    }

    eng::World world;
    eng::GameObject* character = nullptr;
    CharacterEnterExit* enterExit = nullptr;
    eng::GameObject* vehicleObject = nullptr;
    VehicleController* vehicle = nullptr;
    eng::GameObject* button = nullptr;
    eng::Label* label = nullptr;
    VehicleInfoLabel* infoLabel = nullptr;
    VehicleEnterExitManager* manager = nullptr;
};

TEST_F(VehicleEnterExitPackageTest, WithoutRulesInteractEntersAndTheSpeedLimitGovernsLeaving) {
    Build();
    EXPECT_TRUE(button->activeSelf()) << "a vehicle in reach shows the enter button";
    EXPECT_EQ(label->text, VehicleEnterExitManager::kEnterPromptText);

    manager->Interact();
    ASSERT_EQ(manager->CurrentVehicle(), vehicle);
    world.Step(kFrame);
    EXPECT_FALSE(button->activeSelf()) << "never while driving";

    vehicle->SetSpeed(-(manager->exitSpeedLimit + 1.0f));  // reversing counts as speed
    enterExit->GetOut();
    EXPECT_TRUE(manager->IsDriving());
    vehicle->SetSpeed(manager->exitSpeedLimit);
    manager->Interact();  // the exit control while driving
    EXPECT_FALSE(manager->IsDriving());
    EXPECT_TRUE(character->activeSelf());
}

TEST_F(VehicleEnterExitPackageTest, WithoutAVehicleInReachTheButtonStaysHidden) {
    Build();
    vehicleObject->SetPosition({manager->reachDistance + 3.0f, 0.0f});
    world.Step(kFrame);
    EXPECT_FALSE(button->activeSelf());
    manager->GetInVehicleIfVehicleIsPurchased();
    EXPECT_FALSE(manager->IsDriving());
}

TEST_F(VehicleEnterExitPackageTest, RegisteredRulesDecideEveryEntryPoint) {
    RecordingRules rules;
    VehicleEnterExitManager::SetRules(&rules);
    Build();
    EXPECT_EQ(rules.calls, std::vector<std::string>{"Configure"});

    rules.calls.clear();
    manager->Interact();
    EXPECT_EQ(rules.calls, std::vector<std::string>{"Interact"});
    EXPECT_FALSE(manager->IsDriving()) << "the rules chose not to enter";

    manager->GetInVehicleIfVehicleIsPurchased();
    ASSERT_TRUE(manager->IsDriving());

    // Above the speed limit the rules still let the driver out; then they refuse at rest.
    vehicle->SetSpeed(manager->exitSpeedLimit * 3.0f);
    enterExit->GetOut();
    EXPECT_FALSE(manager->IsDriving());
    manager->GetInVehicleIfVehicleIsPurchased();
    vehicle->SetSpeed(0.0f);
    rules.mayGetOut = false;
    enterExit->GetOut();
    EXPECT_TRUE(manager->IsDriving());

    rules.calls.clear();
    vehicleObject->SetActive(false);  // the vehicle vanishes under the driver
    world.Step(kFrame);
    EXPECT_FALSE(manager->IsDriving());
    EXPECT_TRUE(character->activeSelf());
    EXPECT_EQ(rules.calls, std::vector<std::string>{"OnVehicleLost"});
}

}  // namespace
