#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/adnetwork/AdActivity.h"
#include "platform/services/adnetwork/AdNetworkSettings.h"
#include "platform/services/adnetwork/AdScheduler.h"
#include "platform/services/adnetwork/SimulatedAd.h"
#include "platform/services/adnetwork/TestAdViews.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace eng::adnet {

// The working parts of the simulated network behind its client: the world it shows in, its
// timeline and worker, the behaviour of each unit and format, and the counts of a run. Ad
// objects hold it weakly, so an object that outlives the network does nothing.
class AdNetworkEngine : public std::enable_shared_from_this<AdNetworkEngine> {
public:
    explicit AdNetworkEngine(AdNetworkSettings settings);
    ~AdNetworkEngine();

    // --- World (main thread) ------------------------------------------------------------
    void Attach(World& world);
    void Detach();
    // The world of this attachment is ending: forget it without touching its objects.
    void WorldGone(int attachment);
    bool attached() const;

    // --- Timeline (any thread) ----------------------------------------------------------------
    void After(double seconds, AdScheduler::Step step);
    void Deliver(std::vector<AdScheduler::Delivery> deliveries);
    // Runs the step now when called on the main thread (its callbacks follow in the next
    // frame), otherwise in the next frame. Dropped while no world is attached.
    void OnMainThread(AdScheduler::Step step);
    double Now() const { return scheduler_.Now(); }
    AdScheduler& scheduler() { return scheduler_; }

    // --- Behaviour and counts (any thread) -------------------------------------------------
    LoadPlan Plan(const std::string& adUnitId, AdKind kind, bool adaptive) const;
    void SetFill(AdFormat format, bool fills);
    void SetLatency(AdFormat format, double seconds);
    void SetShowFails(AdFormat format, bool fails);
    void SetPaid(AdFormat format, const AdValue& value);
    void CountRequest(AdFormat format);
    void CountShow(AdFormat format);
    int RequestCount(AdFormat format) const;
    int ShowCount(AdFormat format) const;
    // The developer overlay's record: the last callback of a format and whether its ad is on
    // screen (or, for banners, hidden).
    void NoteCallback(AdFormat format, std::string callback);
    void NoteOnScreen(AdFormat format, bool onScreen);
    void NoteHidden(AdFormat format, bool hidden);
    AdActivity Activity(AdFormat format) const;
    const AdNetworkSettings& settings() const { return settings_; }

    // --- Initialisation and configuration (any thread) ------------------------------------------
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const;
    int initializeCalls() const;
    void SetRequestConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration requestConfiguration() const;

    // --- Views of shown ads (main thread) --------------------------------------------------------
    TestAdViews* views() { return views_.get(); }
    // Full-screen ads on screen now; one at a time.
    void AddShowing(const std::shared_ptr<SimulatedAd>& ad);
    void RemoveShowing(const SimulatedAd* ad);
    bool AnyShowing() const;
    // A full-screen ad covers the game: the game loses its focus with the next frame and
    // regains it the frame after the ad has gone (when the settings say ads take focus).
    void AdTakesFocus();
    void AdGivesFocusBack();
    // Banner geometry on the attached screen (any thread: off the main thread, the screen as
    // the last frame found it; a 1280 x 720 screen while detached).
    AdSize SizeOnScreen(const AdSize& size) const;
    // A full width is the screen's width to the pixel.
    Vec2 Pixels(const AdSize& requested, const AdSize& sizeOnScreen) const;

private:
    struct Override {
        std::optional<bool> fill;
        std::optional<double> latencySeconds;
        std::optional<bool> showFails;
        std::optional<AdValue> paid;
    };

    void OnFrame();
    void SendFocus(bool hasFocus);  // main thread
    Vec2 ScreenPixels() const;

    const AdNetworkSettings settings_;
    AdScheduler scheduler_;

    mutable std::mutex mutex_;
    std::array<Override, kAdFormatCount> overrides_;
    std::array<AdActivity, kAdFormatCount> activity_{};
    RequestConfiguration configuration_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    World* world_ = nullptr;
    int attachment_ = 0;            // counts Attach calls
    Vec2 screen_{1280.0f, 720.0f};  // pixels, as the last frame found it

    // Main thread only.
    int hookId_ = 0;
    Ref<GameObject> link_;
    std::unique_ptr<TestAdViews> views_;
    std::vector<std::weak_ptr<SimulatedAd>> showing_;
};

}  // namespace eng::adnet
