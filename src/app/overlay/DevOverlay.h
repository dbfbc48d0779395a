#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/overlay/OverlayRow.h"
#include "platform/core/Component.h"

namespace eng {
class Button;
class GameObject;
class Label;
class Panel;
class World;
}  // namespace eng

// The developer overlay: a panel over the left part of the screen, above the game and its
// test ads, with the pages Ads (why not, flags, queue, slots), Config (switches, fetch,
// device profile, probe), Events (revenue totals, the last analytics events) and Actions.
// It is made of the interface's own widgets, so scenario lines read and tap it by name.
//
// Closed, it does not exist: no object, no per-frame work. Open, its one component refreshes
// the texts four times a second of real time (paused games included) and lays them out for
// the screen's width; a narrow window gets the whole width.
class DevOverlay : public eng::Component {
public:
    static constexpr const char* kRootName = "DevOverlay";
    static constexpr double kRefreshSeconds = 0.25;
    enum class Page { Ads = 0, Config = 1, Events = 2, Actions = 3 };

    // `events` are the run's analytics events (null: the run sends none).
    static void Open(eng::World& world, const eng::EventRecorder* events);
    static void Close(eng::World& world);
    static void Toggle(eng::World& world, const eng::EventRecorder* events);
    static bool IsOpen(const eng::World& world);
    // The open overlay, or null.
    static DevOverlay* Of(const eng::World& world);

    void Update() override;
    // Reads the game again and lays the pages out now.
    void Refresh();
    void ShowPage(Page page);
    Page page() const { return page_; }
    // Rows of the page shown that the screen has no room for come into view one by one.
    void Scroll(int rows);

private:
    struct PageView {
        eng::GameObject* root = nullptr;
        std::vector<eng::Label*> rows;
        size_t first = 0;      // the first row drawn
        bool clipped = false;  // rows below the last one drawn
    };

    void Build(const eng::EventRecorder* events);
    eng::Button* AddButton(eng::GameObject* parent, const std::string& name,
                           const std::string& text);
    void BuildActions();
    void Fill(PageView& view, const OverlayRows& rows, float top, float width);
    void LayoutActions(float top, float width);
    void RefreshActionTexts();

    const eng::EventRecorder* events_ = nullptr;
    bool closing_ = false;
    double nextRefresh_ = 0.0;
    Page page_ = Page::Ads;
    eng::Panel* panel_ = nullptr;
    eng::Label* title_ = nullptr;
    eng::Button* up_ = nullptr;
    eng::Button* down_ = nullptr;
    std::array<eng::Button*, 4> tabs_{};
    std::array<PageView, 3> pages_{};  // Ads, Config, Events
    eng::GameObject* actions_ = nullptr;
    std::vector<eng::Button*> actionButtons_;
    std::array<eng::Button*, 8> fillButtons_{};
    eng::Button* rateButton_ = nullptr;
};
