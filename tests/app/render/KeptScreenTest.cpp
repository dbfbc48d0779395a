/*
 * Checks that redrawing just part of the screen gives the same picture as redrawing all of it. The
 * first test feeds rectangles to the damage tracker and counts, pixel by pixel, how its areas
 * cover them. The second boots a headless game session, changes one thing at a time in the world,
 * and draws frame after frame onto one long-lived surface. After a change, the same world is drawn
 * once onto a new surface and the two pixel buffers must match byte for byte. Pixels left over
 * from an earlier frame therefore show up as a mismatch at the step that caused them.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/controller/AdController.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "app/render/ScreenDamage.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace {

using Area = OpaqueCovers::Area;

TEST(ScreenDamageTest, EveryPixelDrawnOnIsInTheAreasAndTheAreasStayOnTheScreen) {
    constexpr int kW = 100, kH = 50;  // not whole cells either way
    // The four numbers are left, top, right and bottom, with right and bottom exclusive: {0, 20,
    // 100, 21} is the single pixel row 20 over the full width.
    const std::vector<std::vector<float>> drawn{
        {10.5f, 3.2f, 12.0f, 4.0f},  // a pixel or two
        {-20, -20, 5, 5},            // beyond the top-left corner
        {90, 40, 300, 300},          // beyond the bottom-right one
        {0, 20, 100, 21},            // a line across
        {40, 30, 70, 49},            // overlapping the line's cells
    };
    ScreenDamage damage;
    damage.Reset(kW, kH);
    EXPECT_TRUE(damage.Empty());
    EXPECT_TRUE(damage.Areas().empty());
    for (const auto& d : drawn)
        damage.Add(d[0], d[1], d[2], d[3]);
    damage.Add(500, 500, 600, 600);  // off the screen: nothing
    const std::vector<Area> areas = damage.Areas();
    // A count per pixel rather than a flag, so that a pixel lying in two areas shows as 2 and
    // fails as surely as one left out at 0. The bounds asserted first also keep the index inside
    // this buffer.
    std::vector<int> cover(kW * kH, 0);
    for (const Area& a : areas) {
        ASSERT_GE(a.x, 0);
        ASSERT_GE(a.y, 0);
        ASSERT_LE(a.x + a.w, kW);
        ASSERT_LE(a.y + a.h, kH);
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                ++cover[y * kW + x];
    }
    // Rounding down at the left and top takes in partly touched pixels: 10.5 to 12.0 by 3.2 to 4.0
    // checks pixels 10 and 11 of row 3. The clamps drop what lies off the screen. Pixels outside
    // these rectangles are not checked, so an area may be larger than what was drawn.
    for (const auto& d : drawn) {
        for (int y = std::max(0, static_cast<int>(d[1])); y < std::min<float>(kH, d[3]); ++y)
            for (int x = std::max(0, static_cast<int>(d[0])); x < std::min<float>(kW, d[2]); ++x)
                ASSERT_EQ(cover[y * kW + x], 1) << "pixel " << x << "," << y;
    }
    damage.Reset(kW, kH);
    damage.All();
    EXPECT_EQ(damage.Areas(), (std::vector<Area>{{0, 0, kW, kH}}));
}

constexpr int kScreenW = 800, kScreenH = 600;
constexpr float kStep = 1.0f / 60.0f;

// A memory surface drawn by the game's renderer through SDL's software renderer.
class KeptSurface {
public:
    // The initialisers rely on the order the members are declared in: the surface, then the SDL
    // renderer drawing into it, then the game's renderer using that one.
    explicit KeptSurface(FontCache& fonts)
        : surface_(
              SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl_(SDL_CreateSoftwareRenderer(surface_)),
          renderer_(std::make_unique<Renderer>(sdl_, fonts)) {}
    // Taken down in the reverse order of building, since the game's renderer is built on the SDL
    // renderer, which in turn draws into the surface.
    ~KeptSurface() {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    KeptSurface(const KeptSurface&) = delete;
    KeptSurface& operator=(const KeptSurface&) = delete;

    // The note goes on after the world's frame but before the present, so it is part of the pixels
    // read back.
    void Draw(const eng::World& world, const std::string& note = {}) {
        renderer_->Draw(world);
        if (!note.empty())
            renderer_->DrawNote(world, note);
        SDL_RenderPresent(sdl_);
    }
    // Copies whole rows by pitch, 800 x 4 = 3200 bytes of pixels in each. Buffers compare directly
    // because both surfaces are created with the same size and format.
    std::string Pixels() const {
        const auto* p = static_cast<const char*>(surface_->pixels);
        return {p, p + static_cast<size_t>(surface_->pitch) * kScreenH};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Renderer> renderer_;
};

// The booted game in its gameplay scene with banners on their frames, drawn frame after
// frame onto one surface, which keeps its pixels and gets back only what was drawn over,
// and compared with the same world drawn once onto a fresh surface.
class KeptScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        fonts = std::make_unique<FontCache>();
        eng::Log::SetEcho(false);
        kit = ServiceKits::Headless();
        session = std::make_unique<GameSession>(store, *kit);
        session->world().SetScreenSize({kScreenW, kScreenH});
        session->Boot();
        while (session->world().clock().realTime < 8.0)
            session->Step(kStep);
        session->world().LoadScene("GamePlay");
        session->Step(kStep);
        ads = AdController::instance;
        ASSERT_NE(ads, nullptr);
        ads->showBannerBackground = true;
        ads->nativebannerPosition = 6;
        ads->ShowBanner();
        ads->ShowNativebanner();
        kept = std::make_unique<KeptSurface>(*fonts);
    }
    // The surface's renderer refers to the fonts and the session was built on the kit, so users go
    // before what they use. The fonts must be released while TTF is still initialised.
    void TearDown() override {
        kept.reset();
        session.reset();
        kit.reset();
        fonts.reset();
        eng::Log::SetEcho(true);
        TTF_Quit();
    }
    // Every drawn frame follows one step of the session, so the world moves on by a sixtieth of a
    // second between draws.
    void Frames(int n, const std::string& note = {}) {
        for (int i = 0; i < n; ++i) {
            session->Step(kStep);
            kept->Draw(session->world(), note);
        }
    }
    // Whether the last frame is what drawing the world afresh shows.
    bool AsDrawnAfresh(const std::string& note = {}) {
        KeptSurface fresh(*fonts);
        fresh.Draw(session->world(), note);
        return fresh.Pixels() == kept->Pixels();
    }
    void SetShown(const std::string& name, bool shown) {
        for (eng::GameObject* o : session->world().FindAllByName(name))
            o->SetActive(shown);
    }

    std::unique_ptr<FontCache> fonts;  // while TTF is initialised
    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> kit;
    std::unique_ptr<GameSession> session;
    AdController* ads = nullptr;
    std::unique_ptr<KeptSurface> kept;
};

TEST_F(KeptScreenTest, FrameAfterFrameTheScreenShowsWhatDrawingItAfreshShows) {
    Frames(30);
    EXPECT_TRUE(AsDrawnAfresh()) << "a still town with its banners";

    eng::GameObject* player = session->world().Find("PlayerCharacter");
    ASSERT_NE(player, nullptr);
    const eng::Vec2 start = player->position();
    // Offsets are taken from the starting point, giving 0.7, 1.4 and 2.1 units. Checking after a
    // single frame catches a trace of the player left at the previous place before later frames
    // could paint over it.
    for (int i = 1; i <= 3; ++i) {
        player->SetPosition({start.x + 0.7f * i, start.y});
        Frames(1);
        EXPECT_TRUE(AsDrawnAfresh()) << "walking, step " << i;
    }
    Frames(4);
    EXPECT_TRUE(AsDrawnAfresh()) << "standing again";

    SetShown("CarDetailPanel", true);
    Frames(2);
    EXPECT_TRUE(AsDrawnAfresh()) << "a panel opened";
    SetShown("CarDetailPanel", false);
    Frames(1);
    EXPECT_TRUE(AsDrawnAfresh()) << "the panel closed";

    ads->HideBannerAd();
    Frames(2);
    EXPECT_TRUE(AsDrawnAfresh()) << "the banner and its frame gone";
    ads->hideNativeBannerAd();
    Frames(1);
    EXPECT_TRUE(AsDrawnAfresh()) << "the native banner gone";
    ads->ShowNativebanner();
    Frames(2);
    EXPECT_TRUE(AsDrawnAfresh()) << "the native banner back";

    // A line of text straight over the town, then gone.
    eng::GameObject* hud = session->world().Find("GamePlayHUD");
    ASSERT_NE(hud, nullptr);
    eng::GameObject* line = session->world().CreateObject("TestLine", hud);
    auto* label = line->AddComponent<eng::Label>();
    label->anchorMin = label->anchorMax = label->pivot = {0, 0};
    label->pos = {10, 260};
    label->size = {230, 30};
    label->fontSize = 20;
    label->text = "A line over the town";
    Frames(2);
    EXPECT_TRUE(AsDrawnAfresh()) << "a line of text shown";
    line->SetActive(false);
    Frames(1);
    EXPECT_TRUE(AsDrawnAfresh()) << "the line of text gone";

    // A kept canvas down the left of the screen (the developer overlay's kind), then closed.
    eng::GameObject* side = session->world().CreateObject("TestSide");
    auto* canvas = side->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {kScreenW, kScreenH};
    canvas->sortOrder = 1100;
    canvas->kept = true;
    auto* panel = side->AddComponent<eng::Panel>();
    panel->anchorMin = {0, 0};
    panel->anchorMax = {0, 1};
    panel->pivot = {0, 0};
    panel->size = {240, 0};
    panel->color = {12, 14, 20, 255};
    auto* row = session->world().CreateObject("TestSideRow", side)->AddComponent<eng::Label>();
    row->anchorMin = row->anchorMax = row->pivot = {0, 0};
    row->pos = {10, 100};
    row->size = {220, 24};
    row->text = "A row of the overlay";
    Frames(4);
    EXPECT_TRUE(AsDrawnAfresh()) << "a kept canvas open beside the game";
    side->SetActive(false);
    Frames(1);
    EXPECT_TRUE(AsDrawnAfresh()) << "the kept canvas closed";

    Frames(1, "A note over the game");
    EXPECT_TRUE(AsDrawnAfresh("A note over the game")) << "a note drawn after the frame";
    // Nothing in the world records the note, so its pixels must be restored although no object was
    // changed to remove it.
    Frames(1);
    EXPECT_TRUE(AsDrawnAfresh()) << "the note gone";

    eng::GameObject* car = session->world().Find("Car 01");
    ASSERT_NE(car, nullptr);
    // Placed relative to where the player now stands, 4 units across and 2 along the other axis,
    // not relative to the car's own old place.
    car->SetPosition(player->position() + eng::Vec2{4.0f, 2.0f});
    Frames(1);
    EXPECT_TRUE(AsDrawnAfresh()) << "a car moved";
    Frames(3);
    EXPECT_TRUE(AsDrawnAfresh()) << "the car standing where it went";
}

}  // namespace
