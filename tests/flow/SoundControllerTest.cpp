/*
 * Checks how the sound controller plays button clicks and lowers the music around them, using an
 * audio device that records what it is given. A generated scene wires the controller to a music
 * source and a click source, and a session runs it frame by frame. A click dips the music at once,
 * and a tenth of the dip is given back when the click's length has passed in game time. The
 * remaining tests cover rapid clicks, pausing, a second controller, a relaunch and running without
 * a device.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "TestFrame.h"
#include "app/session/GameSession.h"
#include "flow/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/prefs/MemoryPreferenceStore.h"

using nlohmann::json;

namespace {

// A scene holding a sound controller whose music starts at `musicVolume`, plus one object
// that tells the scenes apart.
json SoundScene(float musicVolume, const std::string& marker) {
    // The controller finds its two sources by the names of its child objects. Neither source plays
    // on awake, so music that is heard was started by the controller. The marker is a separate
    // object, so it goes away with its scene even when the controller stays.
    return json{{"objects",
                 {{{"name", "SoundController"},
                   {"components",
                    {{{"type", "SoundController"},
                      {"bgMusicSource", "BgMusicSource"},
                      {"buttonSoundSource", "ButtonSoundSource"}}}},
                   {"children",
                    {{{"name", "BgMusicSource"},
                      {"components",
                       {{{"type", "AudioSource"},
                         {"clip", "music"},
                         {"loop", true},
                         {"volume", musicVolume},
                         {"playOnAwake", false}}}}},
                     {{"name", "ButtonSoundSource"},
                      {"components",
                       {{{"type", "AudioSource"}, {"clip", "click"}, {"playOnAwake", false}}}}}}}},
                  {{"name", marker}}}}};
}

class SoundControllerTest : public ::testing::Test {
protected:
    eng::SilentAudioDevice audio;
    eng::MemoryPreferenceStore store;
    std::unique_ptr<GameSession> session;

    eng::World& world() { return session->world(); }

    void Start(float musicVolume, eng::Services services = {}) {
        // The old session goes first because it was given the address of the device that the next
        // line overwrites.
        session.reset();
        // Assigning an empty device in place clears the record of played sounds, so counts start
        // from zero in each loop pass.
        audio = eng::SilentAudioDevice();
        services.audio = &audio;
        session = std::make_unique<GameSession>(store, services);
        world().resources().PutScene("Sound", SoundScene(musicVolume, "FirstSceneOnly"));
        session->LoadFirstScene("Sound");
        session->Step(kFrame);
    }
    void Advance(double seconds) {
        // Measures real time because game time stands still while the game is paused; a loop
        // waiting on game time would then not end.
        const double until = world().clock().realTime + seconds;
        while (world().clock().realTime + 1e-9 < until)
            session->Step(kFrame);
    }
    eng::AudioSource* Music() {
        // Gives null when no controller exists, so a test can assert on the result before using
        // it.
        return SoundController::Instance ? SoundController::Instance->bgMusicSource.get() : nullptr;
    }
    // The volume of the latest music voice as the device has it.
    float DeviceMusicVolume() {
        const auto& played = audio.played();
        // Searches from the newest entry, because a relaunch adds another music voice to the same
        // record.
        for (auto it = played.rbegin(); it != played.rend(); ++it) {
            if (it->clip == "music")
                return audio.VolumeOf(it->voice);
        }
        // Lies outside the volumes used here, so a missing voice cannot pass for a correct one.
        return -1.0f;
    }
    int OneShots(const std::string& clip) {
        int n = 0;
        // The looping music is in the same record, so the one-shot flag is tested as well as the
        // clip name.
        for (const auto& p : audio.played())
            n += p.oneShot && p.clip == clip ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(SoundControllerTest, CreationClaimsTheInstanceAndStartsTheLoopingMusic) {
    Start(1.0f);
    ASSERT_NE(SoundController::Instance, nullptr);
    EXPECT_EQ(world().FindObjectOfType<SoundController>(), SoundController::Instance);
    // A single entry means that the music started once and that the click source stayed quiet.
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "music");
    EXPECT_TRUE(audio.played()[0].loop);
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(SoundControllerTest, ClickDipsTheMusicAndRestoresATenthOnceTheClickHasPlayed) {
    struct Case {
        float original, dipped, restored;
    };
    for (const Case c :
         {Case{1.0f, 0.95f, 0.955f}, Case{0.5f, 0.4625f, 0.46625f}, Case{0.8f, 0.752f, 0.7568f}}) {
        SCOPED_TRACE(c.original);
        Start(c.original);
        SoundController::Instance->PlayButtonSound();
        EXPECT_EQ(OneShots("click"), 1);
        EXPECT_FLOAT_EQ(Music()->volume(), c.dipped);
        // The source and the device are checked separately, since a new volume has to reach the
        // voice that is already playing.
        EXPECT_FLOAT_EQ(DeviceMusicVolume(), c.dipped);

        Advance(0.1);  // the click (0.12 s) is still playing
        EXPECT_FLOAT_EQ(Music()->volume(), c.dipped);
        // Brings the total to about 0.15 s, past the end of the click.
        Advance(0.05);
        EXPECT_FLOAT_EQ(Music()->volume(), c.restored);
        EXPECT_FLOAT_EQ(DeviceMusicVolume(), c.restored);
    }
}

TEST_F(SoundControllerTest, TheVolumeArithmeticIsSinglePrecision) {
    Start(0.8f);
    SoundController::Instance->PlayButtonSound();
    const float o = 0.8f;
    // Written with the same steps in float because the comparison is exact. The same formula in
    // double could differ in the last bits.
    const float dipped = o + (o * (o * 0.5f) - o) * 0.1f;
    EXPECT_EQ(Music()->volume(), dipped);
    Advance(0.2);
    EXPECT_EQ(Music()->volume(), dipped + (o - dipped) * 0.1f);
}

TEST_F(SoundControllerTest, RapidClicksOverlapAndKeepTheMusicBetweenDipAndPartialRestore) {
    Start(1.0f);
    const int clicks = 40;
    for (int i = 0; i < clicks; ++i) {
        // The click lasts 0.12 s, so the two before it, 0.05 s and 0.10 s old, are still sounding.
        SoundController::Instance->PlayButtonSound();
        // Clicks 0.05 s apart: each lands while earlier ones still play.
        for (int f = 0; f < 3; ++f) {
            session->Step(kFrame);
            // The dip has to start from the original volume. Starting from a restored 0.955 would
            // give about 0.905, and repeated clicks would wear the music down.
            EXPECT_GE(Music()->volume(), 0.95f);
            // Overlapping restores must not add up: another tenth of the gap on top of 0.955 would
            // give 0.9595.
            EXPECT_LE(Music()->volume(), 0.955f);
        }
    }
    EXPECT_EQ(OneShots("click"), clicks);
    // Lets the last click finish, so no restore is still waiting when the final volume is read.
    Advance(1.0);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.955f);

    // Slow clicks settle at the same place.
    for (int i = 0; i < 5; ++i) {
        SoundController::Instance->PlayButtonSound();
        EXPECT_FLOAT_EQ(Music()->volume(), 0.95f);
        Advance(0.5);
        EXPECT_FLOAT_EQ(Music()->volume(), 0.955f);
    }
}

TEST_F(SoundControllerTest, APausedGamePostponesTheRestoreButNotTheClick) {
    Start(1.0f);
    // Stops game time while real time goes on. The click starts regardless, but the restore counts
    // in game time and cannot come due.
    world().SetTimeScale(0.0f);
    SoundController::Instance->PlayButtonSound();
    EXPECT_EQ(OneShots("click"), 1);
    Advance(3.0);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.95f);

    world().SetTimeScale(1.0f);
    // The wait resumes with its full length: 0.1 s of game time is still short of 0.12 s, and the
    // next step passes it.
    Advance(0.1);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.95f);
    Advance(0.05);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.955f);
}

TEST_F(SoundControllerTest, ASecondControllerInALaterSceneRemovesItselfAndTheMusicGoesOn) {
    Start(0.7f);
    SoundController* first = SoundController::Instance;
    // The later scene asks for a different volume, 0.3, so the final check can tell which
    // controller's settings are in use.
    world().resources().PutScene("Later", SoundScene(0.3f, "LaterSceneOnly"));
    world().LoadScene("Later");
    Advance(0.5);

    // The markers prove that the scenes really changed, so the surviving controller is not just
    // the first scene still being loaded.
    ASSERT_NE(world().Find("LaterSceneOnly"), nullptr);
    EXPECT_EQ(world().Find("FirstSceneOnly"), nullptr);
    EXPECT_EQ(SoundController::Instance, first);
    EXPECT_EQ(world().FindObjectsOfType<SoundController>().size(), 1u);
    // The second controller's child sources have to go with it; otherwise two music sources would
    // remain.
    EXPECT_EQ(world().FindAllByName("BgMusicSource").size(), 1u);
    EXPECT_EQ(audio.PlayCount("music"), 1) << "the music is not restarted";
    EXPECT_TRUE(Music()->isPlaying());

    // The survivor keeps the volume it found at creation.
    first->PlayButtonSound();
    // Works out to 0.7 - 0.0455 = 0.6545, whereas the later scene's 0.3 would have led to 0.2745.
    EXPECT_FLOAT_EQ(Music()->volume(), 0.7f + (0.7f * 0.35f - 0.7f) * 0.1f);
}

TEST_F(SoundControllerTest, ARelaunchedRunGetsItsOwnControllerAndMusic) {
    Start(1.0f);
    session->Relaunch();  // boots the first scene of the build, which holds the controller
    ASSERT_NE(SoundController::Instance, nullptr);
    // Comparing with the controller in the current world shows that the shared pointer does not
    // still refer to the one from before the relaunch.
    EXPECT_EQ(SoundController::Instance, world().FindObjectOfType<SoundController>());
    // The device is kept across the relaunch, so its record holds the first start of the music and
    // the second.
    EXPECT_EQ(audio.PlayCount("music"), 2);
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(SoundControllerTest, WithoutAnAudioDeviceClicksStillDipAndRestore) {
    // Built by hand because Start would put the recording device into the services.
    session = std::make_unique<GameSession>(store, eng::Services{});
    world().resources().PutScene("Sound", SoundScene(1.0f, "Marker"));
    session->LoadFirstScene("Sound");
    session->Step(kFrame);
    ASSERT_NE(Music(), nullptr);
    EXPECT_FALSE(Music()->isPlaying());
    // With no device the click has no length, so the restore has nothing to wait for and is due
    // within the two frames stepped below.
    EXPECT_EQ(SoundController::Instance->buttonSoundSource->clipLength(), 0.0f);

    SoundController::Instance->PlayButtonSound();
    // The volume is kept by the source itself, so the dip can be read although nothing is playing.
    EXPECT_FLOAT_EQ(Music()->volume(), 0.95f);
    Advance(2 * kFrame);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.955f);
}
