#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/session/GameSession.h"
#include "game/GamePlayHUD.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace {

int LinesWith(const std::string& text) {
    int n = 0;
    for (const std::string& line : eng::Log::Lines())
        n += line.find(text) != std::string::npos;
    return n;
}

// The gameplay scene loaded on its own has no sound controller: its buttons work silently
// and the log says so once per scene, not at every press.
TEST(GamePlayHUDSoundTest, AMissingSoundControllerIsSaidOncePerScene) {
    eng::Log::SetEcho(false);
    eng::Log::ClearLines();
    eng::MemoryPreferenceStore store;
    GameSession session(store, eng::Services{});
    session.world().resources().PutScene("MainMenu", {{"objects", nlohmann::json::array()}});
    for (int load = 1; load <= 2; ++load) {
        session.LoadFirstScene("GamePlay");
        session.Step(1.0f / 60.0f);
        auto* hud = session.world().FindObjectOfType<GamePlayHUD>(true);
        ASSERT_NE(hud, nullptr);
        for (int press = 0; press < 5; ++press)
            hud->PlayButtonClickSound();
        EXPECT_EQ(LinesWith("No SoundController in the scene"), load);
    }
    eng::Log::SetEcho(true);
}

}  // namespace
