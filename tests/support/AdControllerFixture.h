#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/controller/AdController.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "app/session/SimulatedOutside.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

// The real boot scenes on the headless services (scripted internet and remote server, the
// headless device, the simulated ad network), driven frame by frame on the virtual clock. A
// new session on the same kit and store is the next launch of the game.
class AdControllerFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit = ServiceKits::Headless();
    std::unique_ptr<GameSession> session;

    void TearDown() override { session.reset(); }

    SimulatedOutside& outside() { return *kit->outside(); }
    eng::adnet::SimulatedAdNetwork& network() { return *outside().adNetwork; }
    eng::World& world() { return session->world(); }
    AdController& ads() {
        EXPECT_NE(AdController::instance, nullptr);
        return *AdController::instance;
    }

    // A new launch; `field`s of the logo scene's controller are set first when given.
    void Launch() {
        session.reset();
        eng::Log::ClearLines();
        session = std::make_unique<GameSession>(store, *kit);
        for (const auto& [field, value] : fields_)
            world().fieldOverrides().Set("AdController", field, value);
        session->Boot();
    }
    void SetField(const std::string& field, const std::string& value) {
        fields_.emplace_back(field, value);
    }
    // Steps whole frames until `seconds` of real time have passed since the run began.
    void RunUntil(double seconds) {
        while (world().clock().realTime + 1e-9 < seconds)
            session->Step(kFrame);
    }
    void RunFor(double seconds) { RunUntil(world().clock().realTime + seconds); }
    double Now() { return world().clock().realTime; }
    int Requests(eng::adnet::AdFormat format) { return network().RequestCount(format); }
    bool Logged(const std::string& text) { return eng::Log::Contains(text); }
    // Both lines are in the log, `first` before `second`.
    static void ExpectLoggedInOrder(const std::string& first, const std::string& second) {
        const std::vector<std::string> lines = eng::Log::Lines();
        const auto first_at = std::find(lines.begin(), lines.end(), first);
        const auto second_at = std::find(lines.begin(), lines.end(), second);
        ASSERT_NE(first_at, lines.end()) << first;
        ASSERT_NE(second_at, lines.end()) << second;
        EXPECT_LT(first_at, second_at) << first << " before " << second;
    }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};
