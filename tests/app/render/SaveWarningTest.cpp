#include <gtest/gtest.h>

#include <string>

#include "SmallScreen.h"
#include "SurfaceRendering.h"
#include "app/render/Renderer.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/DeviceInfo.h"

namespace {

// A store whose saves fail while `failure` is set.
class FailingStore : public eng::MemoryPreferenceStore {
public:
    std::string failure;
    std::string SaveFailure() const override { return failure; }
    int FailedSaves() const override { return failure.empty() ? 0 : 1; }
};

class SaveWarningTest : public SurfaceRendering {
protected:
    SaveWarningTest() : SurfaceRendering(kW, kH) {}
    void SetUp() override {
        SurfaceRendering::SetUp();
        world.services().prefs = &store;
    }
    // Whether the pixel is the warning's red.
    bool IsWarning(int x, int y) {
        const eng::Color c = Pixel(x, y);
        return c.r > 120 && c.g < 80 && c.b < 80;
    }

    FailingStore store;
};

// The player sees the warning at the top centre, under the safe area, for as long as saves
// fail, and it goes once a save succeeds again.
TEST_F(SaveWarningTest, ShowsUnderTheSafeAreaWhileSavesFail) {
    EXPECT_FALSE(IsWarning(kW / 2, 10));
    store.failure = "could not commit a group of writes: database or disk is full";
    EXPECT_TRUE(IsWarning(kW / 2 - 100, 10));
    EXPECT_FALSE(IsWarning(kW / 2, kH / 2)) << "a strip, not a cover over the game";
    EXPECT_FALSE(IsWarning(8, 10)) << "the corners, where controls sit, stay clear";

    eng::DeviceInfo device;
    device.SetSafeArea({0, 40, 0, 0});
    world.services().device = &device;
    EXPECT_FALSE(IsWarning(kW / 2 - 100, 10)) << "the notch's area stays clear";
    EXPECT_TRUE(IsWarning(kW / 2 - 100, 50));

    store.failure.clear();
    EXPECT_FALSE(IsWarning(kW / 2 - 100, 50));
    world.services().device = nullptr;
}

}  // namespace
