/*
 * Shows a developer overlay as an object in the game's own world, with a title bar, four tabs and
 * a page below them. Open builds the widgets once; after that Refresh reads the panels again and
 * lays everything out, called by Update on a timer and directly by tabs, scrolling and action
 * buttons. The three text pages share Fill and keep their scroll position in a PageView, while the
 * Actions page has buttons and its own layout. Build must run before any of this, since the other
 * methods use its widgets untested.
 */
#include "app/overlay/DevOverlay.h"

#include <algorithm>
#include <functional>

#include "ads/util/AdConstants.h"
#include "app/overlay/AdsPanel.h"
#include "app/overlay/ConfigPanel.h"
#include "app/overlay/EventsPanel.h"
#include "app/overlay/OverlayActions.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace {

using eng::adnet::AdFormat;

// Above the game's canvases and the network's test ads; on the left, clear of a test ad's
// close button in the top right corner.
constexpr int kSortOrder = 1100;
// Canvas units are pixels on a 720-pixel-high screen, so the text stays readable at 1280 x 720.
constexpr float kReferenceHeight = 720.0f;
constexpr float kMaxWidth = 660.0f;
constexpr float kMargin = 8.0f;
constexpr float kTabsTop = 32.0f;
constexpr float kTabHeight = 28.0f;
// The tabs end at 32 + 28 = 60, which leaves a gap of 8 above the page.
constexpr float kPageTop = 68.0f;
constexpr int kRowFont = 14;
constexpr float kButtonHeight = 30.0f;

constexpr const char* kPageNames[4] = {"Ads", "Config", "Events", "Actions"};
constexpr eng::Color kPanelColour{12, 14, 20, 255};
constexpr eng::Color kTextColour{255, 255, 255, 255};
constexpr eng::Color kWarningColour{255, 186, 84, 255};
constexpr eng::Color kTabColour{52, 60, 80, 255};
constexpr eng::Color kCurrentTabColour{70, 110, 180, 255};
constexpr eng::Color kActionColour{60, 84, 120, 255};

// The rows' height: the label wraps at word breaks, so a generous guess of the letters per
// line (a letter is at most about 0.56 of the font size wide) keeps rows from overlapping.
float RowHeight(const std::string& text, float width) {
    // At the full inner width of 644 this is 644 / 7.84, so 82 letters. The minimum of 8 keeps a
    // very narrow page from dividing by zero below.
    const size_t perLine = std::max<size_t>(8, static_cast<size_t>(width / (kRowFont * 0.56f)));
    size_t lines = 0, start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Rounds up, and an empty line still takes one: 100 letters at 82 a line give (100 + 81) /
        // 82 = 2 lines, and a height of 2 * 14 * 1.35 + 4 = 41.8. The loop runs while start <=
        // size so that an empty text also counts as a line.
        lines += std::max<size_t>(1, (end - start + perLine - 1) / perLine);
        start = end + 1;
    }
    return static_cast<float>(lines) * kRowFont * 1.35f + 4.0f;
}

// Anchors and pivot share one corner, so pos is a plain offset in canvas units and the size does
// not stretch with the parent.
void Place(eng::Widget& w, float x, float y, float width, float height) {
    w.anchorMin = w.anchorMax = w.pivot = {0.0f, 0.0f};
    w.pos = {x, y};
    w.size = {width, height};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Opening and closing

void DevOverlay::Open(eng::World& world, const eng::EventRecorder* events) {
    // A second call changes nothing, and its recorder is ignored.
    if (IsOpen(world))
        return;
    eng::GameObject* root = world.CreateObject(kRootName);
    // Keeps the overlay through a change of scene.
    world.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortOrder = kSortOrder;
    canvas->referenceResolution = {1280.0f, kReferenceHeight};
    // Its rows change four times a second at most: copied from a kept picture in between.
    canvas->kept = true;
    DevOverlay* overlay = root->AddComponent<DevOverlay>();
    // Build comes first because Refresh places the widgets it makes. Refresh is called here
    // explicitly since ShowPage, at the end of Build, refreshes only once the panel has a width.
    overlay->Build(events);
    overlay->Refresh();
    overlay->nextRefresh_ = world.clock().realTime + kRefreshSeconds;
}

void DevOverlay::Close(eng::World& world) {
    DevOverlay* overlay = Of(world);
    if (!overlay)
        return;
    // From here on Of and IsOpen report no overlay, even while the object can still be found by
    // type, and Update does nothing.
    overlay->closing_ = true;
    overlay->gameObject().SetActive(false);
    world.Destroy(&overlay->gameObject());
}

void DevOverlay::Toggle(eng::World& world, const eng::EventRecorder* events) {
    if (IsOpen(world))
        Close(world);
    else
        Open(world, events);
}

bool DevOverlay::IsOpen(const eng::World& world) {
    return Of(world) != nullptr;
}

DevOverlay* DevOverlay::Of(const eng::World& world) {
    DevOverlay* overlay = world.FindObjectOfType<DevOverlay>();
    return overlay && !overlay->closing_ ? overlay : nullptr;
}

// ---------------------------------------------------------------------------------------
// Building

void DevOverlay::Build(const eng::EventRecorder* events) {
    // A borrowed pointer, handed to the panels on each refresh, so the recorder has to outlive the
    // overlay.
    events_ = events;
    eng::GameObject& root = gameObject();
    panel_ = root.AddComponent<eng::Panel>();
    // The vertical anchors run from 0 to 1, so the panel spans the canvas height; its width is set
    // in Refresh.
    panel_->anchorMin = {0.0f, 0.0f};
    panel_->anchorMax = {0.0f, 1.0f};
    panel_->pivot = {0.0f, 0.0f};
    panel_->color = kPanelColour;

    title_ = world().CreateObject("OverlayTitle", &root)->AddComponent<eng::Label>();
    title_->text = "Developer overlay (F12 closes)";
    title_->fontSize = 16;
    title_->align = eng::Label::Align::Left;
    up_ = AddButton(&root, "OverlayScrollUp", "Up");
    up_->fontSize = 12;
    up_->onClick.Add([this] { Scroll(-1); });
    down_ = AddButton(&root, "OverlayScrollDown", "Down");
    down_->fontSize = 12;
    down_->onClick.Add([this] { Scroll(1); });
    for (int i = 0; i < 4; ++i) {
        tabs_[i] = AddButton(&root, std::string("OverlayTab-") + kPageNames[i], kPageNames[i]);
        tabs_[i]->fontSize = 14;
        // The index is captured by value because the loop variable is gone when the click comes.
        // Page, kPageNames and pages_ must keep the same order.
        tabs_[i]->onClick.Add([this, i] { ShowPage(static_cast<Page>(i)); });
    }
    // Three page views for four tabs: the fourth page has buttons instead of text rows.
    for (int i = 0; i < 3; ++i)
        pages_[i].root = world().CreateObject(std::string("OverlayPage-") + kPageNames[i], &root);
    actions_ = world().CreateObject("OverlayPage-Actions", &root);
    BuildActions();
    // Comes last, as it colours all the tabs and switches all four page objects.
    ShowPage(Page::Ads);
}

eng::Button* DevOverlay::AddButton(eng::GameObject* parent, const std::string& name,
                                   const std::string& text) {
    auto* button = world().CreateObject(name, parent)->AddComponent<eng::Button>();
    button->text = text;
    button->fontSize = 13;
    button->color = kActionColour;
    return button;
}

void DevOverlay::BuildActions() {
    const auto add = [this](const std::string& name, const std::string& text,
                            std::function<void()> act) {
        eng::Button* button = AddButton(actions_, name, text);
        // Refreshing after the action shows its effect at once instead of at the next timed
        // refresh.
        button->onClick.Add([this, act = std::move(act)] {
            act();
            Refresh();
        });
        actionButtons_.push_back(button);
        return button;
    };
    // The lambdas capture the world itself through this reference, so they stay valid after the
    // function returns.
    eng::World& w = world();
    add("OverlayLowMemory", "Low-memory warning", [&w] { OverlayActions::RaiseLowMemory(w); });
    add("OverlayLoseFocus", "Lose focus", [&w] { OverlayActions::SetFocus(w, false); });
    add("OverlayRegainFocus", "Regain focus", [&w] { OverlayActions::SetFocus(w, true); });
    add("OverlayFetchAgain", "Fetch again (LowDeviceCheck)",
        [] { OverlayActions::FetchRemoteConfigAgain(); });
    // Kept in a member because its text and state change with each refresh.
    rateButton_ = add("OverlayPromptRate", "PromptRateMenu", [] { OverlayActions::PromptRate(); });
    add("OverlayDisableAds", "disableAds()", [] { OverlayActions::DisableAds(); });
    add("OverlayEnableAds", "EnableAds()", [] { OverlayActions::EnableAds(); });
    for (AdFormat format : eng::adnet::AllAdFormats()) {
        const int i = static_cast<int>(format);
        // Stored by the format's number, the index RefreshActionTexts uses. The text stays empty
        // until that function fills it in.
        fillButtons_[i] =
            add(std::string("OverlayFill-") + eng::adnet::AdFormatName(format), "", [&w, format] {
                // Read at the click rather than at build time, so each click flips the present
                // setting: on becomes off, then on again.
                const std::optional<bool> fills = OverlayActions::Fill(w, format);
                OverlayActions::SetFill(w, format, !fills.value_or(true));
            });
    }
    // LayoutActions and RefreshActionTexts find this label by its name, so a new name has to be
    // changed there as well.
    auto* note = world().CreateObject("OverlayAdsSwitch", actions_)->AddComponent<eng::Label>();
    note->fontSize = kRowFont;
    note->align = eng::Label::Align::Left;
}

// ---------------------------------------------------------------------------------------
// Refreshing

void DevOverlay::Update() {
    if (closing_)
        return;
    const double now = world().clock().realTime;
    if (now < nextRefresh_)
        return;
    // Counted from now, not from the moment that was due, so one long frame is not followed by a
    // burst of refreshes.
    nextRefresh_ = now + kRefreshSeconds;
    Refresh();
}

void DevOverlay::ShowPage(Page page) {
    page_ = page;
    for (int i = 0; i < 4; ++i)
        tabs_[i]->color = i == static_cast<int>(page) ? kCurrentTabColour : kTabColour;
    // Page::Actions is 3 and matches none of these, so all the text pages are hidden for it.
    for (int i = 0; i < 3; ++i)
        pages_[i].root->SetActive(i == static_cast<int>(page));
    actions_->SetActive(page == Page::Actions);
    // Before the first Refresh the panel has no width, and Open does that refresh itself.
    if (panel_->size.x > 0.0f)
        Refresh();
}

void DevOverlay::Refresh() {
    // On a screen lower than 720 pixels the text keeps its size and fewer rows fit.
    auto* canvasOf = gameObject().GetComponent<eng::Canvas>();
    // A screen 600 pixels high gives a reference of 600, one of 1080 gives 720. The floor of 1
    // keeps a height of zero out of the canvas scale.
    canvasOf->referenceResolution.y = std::clamp(world().screenSize().y, 1.0f, kReferenceHeight);
    // Read after the reference height is set, so the layout below works with the new scale.
    const eng::Vec2 canvas = canvasOf->CanvasSize();
    const float width = std::min(canvas.x, kMaxWidth);
    const float inner = width - 2.0f * kMargin;
    panel_->size = {width, 0.0f};
    constexpr float kScrollWidth = 64.0f;
    // With an inner width of 644 the title runs from 8 to 516, Up from 520 to 584 and Down from
    // 588 to 652, each 4 apart.
    Place(*title_, kMargin, 4.0f, inner - 2.0f * (kScrollWidth + 4.0f), 24.0f);
    Place(*up_, kMargin + inner - 2.0f * kScrollWidth - 4.0f, 4.0f, kScrollWidth, 24.0f);
    Place(*down_, kMargin + inner - kScrollWidth, 4.0f, kScrollWidth, 24.0f);
    // Four tabs share what three gaps of 6 leave: (644 - 18) / 4 = 156.5, so the second tab starts
    // at 170.5.
    const float tabWidth = (inner - 3.0f * 6.0f) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        Place(*tabs_[i], kMargin + i * (tabWidth + 6.0f), kTabsTop, tabWidth, kTabHeight);
        tabs_[i]->fontSize = tabWidth < 90.0f ? 12 : 14;
    }

    const OverlaySources sources{world(), events_};
    // All three text pages are filled, shown or not, so that rows of a hidden page can be read by
    // name too.
    Fill(pages_[0], AdsPanel::Rows(sources), kPageTop, inner);
    Fill(pages_[1], ConfigPanel::Rows(sources), kPageTop, inner);
    Fill(pages_[2], EventsPanel::Rows(sources), kPageTop, inner);
    LayoutActions(kPageTop, inner);
    RefreshActionTexts();
    const bool text = page_ != Page::Actions;
    const PageView* shown = text ? &pages_[static_cast<int>(page_)] : nullptr;
    // Set after Fill, which works out first and clipped. On the Actions page shown is null and
    // both buttons are off.
    up_->interactable = shown && shown->first > 0;
    down_->interactable = shown && shown->clipped;
}

void DevOverlay::Scroll(int rows) {
    if (page_ == Page::Actions)
        return;
    PageView& view = pages_[static_cast<int>(page_)];
    // Scrolling down stops once the last row is visible; scrolling up is limited by the clamp
    // below.
    if (view.rows.empty() || (rows > 0 && !view.clipped))
        return;
    // Signed on purpose: from row 0, one step up gives -1, which is clamped to 0, where an
    // unsigned value would wrap round to a huge row.
    const long first = static_cast<long>(view.first) + rows;
    view.first =
        static_cast<size_t>(std::clamp<long>(first, 0, static_cast<long>(view.rows.size()) - 1));
    Refresh();
}

// Reuses the labels by position and creates or destroys only the difference, then gives each its
// name, text, colour and place. The scroll position counts rows, not units of height.
void DevOverlay::Fill(PageView& view, const OverlayRows& rows, float top, float width) {
    const float bottom = gameObject().GetComponent<eng::Canvas>()->CanvasSize().y - kMargin;
    while (view.rows.size() < rows.size()) {
        auto* label = world().CreateObject("", view.root)->AddComponent<eng::Label>();
        label->fontSize = kRowFont;
        label->align = eng::Label::Align::Left;
        view.rows.push_back(label);
    }
    // Rows a shorter list no longer has go, so no stale row can be read by its name.
    while (view.rows.size() > rows.size()) {
        world().Destroy(&view.rows.back()->gameObject());
        view.rows.pop_back();
    }
    // A list that shrinks from 20 rows to 5 moves a first row of 15 back to 4; an empty list gives
    // 0.
    view.first = std::min(view.first, rows.empty() ? 0 : rows.size() - 1);
    view.clipped = false;
    float y = top;
    for (size_t i = 0; i < rows.size(); ++i) {
        eng::Label& label = *view.rows[i];
        label.gameObject().SetName(rows[i].name);
        label.SetText(rows[i].text);
        label.color = rows[i].warning ? kWarningColour : kTextColour;
        const float height = RowHeight(rows[i].text, width);
        Place(label, kMargin, y, width, height);
        // Rows scrolled past or without room stay readable by name but are not drawn.
        const bool drawn = i >= view.first && !view.clipped && y + height <= bottom;
        // Once a row does not fit, the later ones are hidden as well, even shorter ones, so the
        // visible part has no gaps.
        label.gameObject().SetActive(drawn);
        if (i >= view.first && !drawn)
            view.clipped = true;
        // Hidden rows take no room, so the first visible one starts at the top.
        if (drawn)
            y += height + 2.0f;
    }
}

void DevOverlay::LayoutActions(float top, float width) {
    // A width of 644 gives two columns of 319. Below a width of 306 a column would be narrower
    // than 150, and the buttons go one under another.
    const float column = (width - 6.0f) / 2.0f;
    const bool oneColumn = column < 150.0f;
    eng::Label* note = actions_->FindChild("OverlayAdsSwitch")->GetComponent<eng::Label>();
    Place(*note, kMargin, top, width, 22.0f);
    float y = top + 28.0f;
    for (size_t i = 0; i < actionButtons_.size(); ++i) {
        const bool right = !oneColumn && i % 2 == 1;
        Place(*actionButtons_[i], kMargin + (right ? column + 6.0f : 0.0f), y,
              oneColumn ? width : column, kButtonHeight);
        // In two columns y moves on after the right-hand button, so a pair shares a line; in one
        // column it moves after each button.
        if (oneColumn || right)
            y += kButtonHeight + 6.0f;
    }
}

void DevOverlay::RefreshActionTexts() {
    eng::Label* note = actions_->FindChild("OverlayAdsSwitch")->GetComponent<eng::Label>();
    note->SetText(std::string("shouldDisplayAds ") +
                  OverlayFormat::YesNo(AdConstants::shouldDisplayAds()));
    for (AdFormat format : eng::adnet::AllAdFormats()) {
        // Three answers are possible: on, off, or no value, which reads "no unit" and disables the
        // button since there is nothing to switch.
        const std::optional<bool> fills = OverlayActions::Fill(world(), format);
        eng::Button* button = fillButtons_[static_cast<int>(format)];
        button->text = std::string(eng::adnet::AdFormatName(format)) +
                       " fill: " + (fills ? (*fills ? "on" : "off") : "no unit");
        button->interactable = fills.has_value();
    }
    const bool canRate = OverlayActions::CanPromptRate();
    // The button stays visible when it cannot be used, and its text gives the reason.
    rateButton_->interactable = canRate;
    rateButton_->text = canRate ? "PromptRateMenu" : "PromptRateMenu (no controller)";
}
