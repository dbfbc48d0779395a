/*
 * Checks how the SpritePainter puts pictures on the screen: repeated, tinted, turned, overlaid,
 * greatly enlarged, missing, or stretched over an interface rectangle. A test writes its PNG files
 * into the fixture's folder, opens a TextureCache on it and calls Draw, which paints the sprite
 * with the size, rotation and colour of the shape on the same object. Pixels are then read back
 * from the memory surface. The cache outlives the single draws, so its counters tell what was made
 * and kept between them.
 */
#include <gtest/gtest.h>

#include "PictureFolder.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TestColors.h"
#include "app/render/Painter.h"
#include "app/render/SpritePainter.h"
#include "app/render/TextureCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/SpriteRenderer.h"

namespace {

const eng::Color kGreen{20, 180, 60, 255};
const eng::Color kPureBlue{0, 0, 255, 255};

// Sprites drawn by the painter onto a 200 x 150 black screen through a camera at the origin.
class SpritePainterTest : public PictureFolder {
protected:
    static constexpr int kW = 200, kH = 150;

    SpritePainterTest() : PictureFolder("sprite-painter", kW, kH) {}

    void SetUp() override {
        PictureFolder::SetUp();
        // The log is shared by the whole process, so lines left by an earlier test would otherwise
        // be counted by the one that expects a single report.
        eng::Log::ClearLines();
        camera = world.CreateObject("Camera")->AddComponent<eng::Camera>();
        eng::GameObject* o = world.CreateObject("Thing");
        shape = o->AddComponent<eng::ShapeRenderer>();
        sprite = o->AddComponent<eng::SpriteRenderer>();
    }

    // Draws the sprite alone; false when the painter left it to the flat shape.
    bool Draw(TextureCache& textures) {
        Clear(kBlack);
        Painter shapes(sdl);
        SpritePainter painter(shapes, textures);
        const bool drawn = painter.Draw(*sprite, *shape, *camera, {kW, kH});
        textures.EndFrame();
        SDL_RenderPresent(sdl);
        return drawn;
    }

    eng::World world;
    eng::Camera* camera = nullptr;
    eng::ShapeRenderer* shape = nullptr;
    eng::SpriteRenderer* sprite = nullptr;
};

TEST_F(SpritePainterTest, RepeatsMeetWithoutASeamAtAnyZoomAndOffset) {
    WriteSolid("ground", 8, 8, kGreen);
    // Being local to the test, the cache is destroyed before TearDown destroys the renderer it was
    // given.
    TextureCache textures(sdl, folder);
    sprite->image = "ground";
    // Even at the largest zoom, 17, the sprite is 175.1 by 130.9 pixels, so its edges stay on the
    // 200 by 150 surface and the pixels beyond them can be checked.
    shape->size = {10.3f, 7.7f};
    struct Case {
        float zoom;
        eng::Vec2 tile;
    };
    // Whole and fractional repeats, and one a hair over 12 pixels wide, where a rounded
    // rectangle can be a pixel wider than the picture made for it.
    const std::vector<Case> cases = {{12.0f, {1.0f, 1.0f}},
                                     {12.37f, {1.3f, 0.9f}},
                                     {7.3f, {2.1f, 1.7f}},
                                     {12.0f, {12.005f / 12.0f, 12.008f / 12.0f}},
                                     {17.0f, {0.55f, 3.3f}}};
    for (const Case& c : cases) {
        camera->pixelsPerUnit = c.zoom;
        // The tile is the size of one repeat in world units: 1.3 at a zoom of 12.37 is about 16.1
        // pixels.
        sprite->tile = c.tile;
        // The camera slides over a pixel and a half in small steps, so every repeat's edges
        // land at every rounding.
        for (int step = 0; step < 150; ++step) {
            // Dividing by the zoom makes each step a hundredth of a pixel at any zoom, 1.49 pixels
            // in all. The vertical shift is smaller, so the two axes do not round in step.
            const float shift = step * 0.01f / c.zoom;
            camera->gameObject().SetPosition({shift, 0.37f * shift});
            SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " tile " << c.tile.x << " x "
                                            << c.tile.y << " step " << step);
            ASSERT_TRUE(Draw(textures));
            const eng::Vec2 centre = camera->WorldToScreen({0, 0}, {kW, kH});
            const float hw = 0.5f * shape->size.x * c.zoom, hh = 0.5f * shape->size.y * c.zoom;
            // Pixels at the very edge may be partly covered and are left out. At zoom 12 and no
            // shift the left edge is at 100 - 61.8 = 38.2, so x0 is 39 + 1 = 40. Three pixels
            // further out, at 37, is clear of the sprite.
            const int x0 = static_cast<int>(std::ceil(centre.x - hw)) + 1;
            const int x1 = static_cast<int>(std::floor(centre.x + hw)) - 1;
            const int y0 = static_cast<int>(std::ceil(centre.y - hh)) + 1;
            const int y1 = static_cast<int>(std::floor(centre.y + hh)) - 1;
            long gaps = 0;
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x)
                    gaps += At(x, y) != kGreen;
            }
            ASSERT_EQ(gaps, 0);
            // Nothing beyond the sprite's edges.
            ASSERT_EQ(At(x0 - 3, (y0 + y1) / 2), kBlack);
            ASSERT_EQ(At(x1 + 3, (y0 + y1) / 2), kBlack);
            ASSERT_EQ(At((x0 + x1) / 2, y0 - 3), kBlack);
            ASSERT_EQ(At((x0 + x1) / 2, y1 + 3), kBlack);
        }
    }
    // A steady view makes no texture once drawn.
    const long made = textures.created();
    Draw(textures);
    Draw(textures);
    EXPECT_EQ(textures.created(), made);
}

TEST_F(SpritePainterTest, TheShapesColourTintsTheImageStraightOrTurnedButNeverTheOverlay) {
    // A white picture takes on the tint unchanged, so the result can be compared with the shape's
    // colour exactly.
    WriteSolid("body", 8, 8, kWhite);
    // The overlay covers the right half only.
    Write("glass", 8, 8, [](int x, int) {
        return x < 4 ? eng::Color{255, 255, 255, 0} : kPureBlue;
    });
    TextureCache textures(sdl, folder);
    camera->pixelsPerUnit = 10;
    shape->size = {6, 6};
    shape->color = kRed;
    sprite->image = "body";
    for (const float turn : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(turn);
        shape->gameObject().SetRotation(turn);
        sprite->tintFromShape = false;
        sprite->overlay.clear();
        ASSERT_TRUE(Draw(textures));
        EXPECT_EQ(Pixel(100, 75), kWhite);
        sprite->tintFromShape = true;
        ASSERT_TRUE(Draw(textures));
        EXPECT_EQ(Pixel(100, 75), kRed);
    }
    // The samples to the left and right of the middle match the halves of the overlay only while
    // the sprite is upright. The tint from the shape is still on from the loop, so a tinted
    // overlay would show here.
    shape->gameObject().SetRotation(0);
    sprite->overlay = "glass";
    ASSERT_TRUE(Draw(textures));
    EXPECT_EQ(Pixel(100 - 15, 75), kRed);
    EXPECT_EQ(Pixel(100 + 15, 75), kPureBlue);
}

TEST_F(SpritePainterTest, APictureHugeOnTheScreenIsScaledWhileDrawingNotKeptAtThatSize) {
    WriteSolid("sea", 8, 8, kWhite);
    TextureCache textures(sdl, folder);
    sprite->image = "sea";
    sprite->tint = kPureBlue;
    camera->pixelsPerUnit = 10;
    shape->size = {1000, 800};  // 10000 x 8000 pixels, 320 MB at its drawn size
    ASSERT_TRUE(Draw(textures));
    // Two opposite corners and the middle of the screen all lie deep inside the picture, so each
    // must have its colour.
    for (const auto& [x, y] : {std::pair{1, 1}, {kW - 2, kH - 2}, {kW / 2, kH / 2}})
        EXPECT_EQ(At(x, y), kPureBlue) << x << ", " << y;
    // Only the 8 by 8 source is held, at four bytes a pixel: 256 bytes.
    EXPECT_EQ(textures.bytes(), 8u * 8 * 4);
    // Its edge lands where it should: 10 pixels to the left of the screen's middle here.
    shape->gameObject().SetPosition({499, 0});
    // The centre moves 4990 pixels right and half the width is 5000, so the left edge falls at 100
    // + 4990 - 5000 = 90. Columns 88 and 89 must stay black and 92 be blue; 90 and 91 are left
    // open for rounding.
    ASSERT_TRUE(Draw(textures));
    EXPECT_EQ(At(kW / 2 - 12, kH / 2), kBlack);
    EXPECT_EQ(At(kW / 2 - 11, kH / 2), kBlack);
    EXPECT_EQ(At(kW / 2 - 8, kH / 2), kPureBlue);
}

TEST_F(SpritePainterTest, AMissingPictureLeavesTheShapeToItsCallerAndIsReportedOnce) {
    TextureCache textures(sdl, folder);
    sprite->image = "lost";
    shape->size = {6, 6};
    // The second draw meets the same missing file again, but only the first may write to the log.
    EXPECT_FALSE(Draw(textures));
    EXPECT_FALSE(Draw(textures));
    // Draw cleared to black, so this shows that a refused sprite paints nothing, and the caller
    // can draw the flat shape instead.
    EXPECT_EQ(Pixel(100, 75), kBlack);
    long lines = 0;
    for (const std::string& line : eng::Log::Lines())
        lines += line.find("Cannot load the picture " + folder + "/lost.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SpritePainterTest, OnTheInterfaceThePictureFillsTheElementsRectangle) {
    WriteSolid("badge", 4, 4, kWhite);
    TextureCache textures(sdl, folder);
    Painter shapes(sdl);
    SpritePainter painter(shapes, textures);
    sprite->image = "badge";
    sprite->tint = kGreen;
    Clear(kBlack);
    // This form takes a rectangle in pixels and needs neither shape nor camera. It spans x 20.4 to
    // 70.6 and y 30.6 to 51.1, and the square picture is stretched to fill it. The samples keep
    // off the pixels the edges run through, whose rounding is not fixed here.
    painter.Draw(*sprite, eng::Rect{20.4f, 30.6f, 50.2f, 20.5f});
    EXPECT_EQ(Pixel(21, 32), kGreen);
    EXPECT_EQ(Pixel(69, 50), kGreen);
    EXPECT_EQ(Pixel(19, 40), kBlack);
    EXPECT_EQ(Pixel(72, 40), kBlack);
    EXPECT_EQ(Pixel(40, 29), kBlack);
    EXPECT_EQ(Pixel(40, 52), kBlack);
}

}  // namespace
