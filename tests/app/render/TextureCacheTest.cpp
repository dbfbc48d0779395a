/*
 * Writes small pictures to a folder, asks a TextureCache for them in various tints, sizes and
 * pieces, and checks both the pixels drawn and the counts of textures made and held. Has, Get,
 * Scaled and Cut all go by the picture's name, and log lines show how a bad name is reported.
 * EndFrame marks the frame boundary at which old textures and decoded pictures are let go, so
 * where a test calls it decides what it proves.
 */
#include <gtest/gtest.h>

#include "PictureFolder.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "TestColors.h"
#include "app/render/TextureCache.h"
#include "platform/core/Log.h"

namespace {

// Brick and navy are the same colour with red and blue exchanged, so mixed-up channels would show
// in the pixel checks.
const eng::Color kBrick{220, 30, 30, 255};
const eng::Color kNavy{30, 30, 220, 255};
const eng::Color kClay{200, 100, 50, 255};

class TextureCacheTest : public PictureFolder {
protected:
    TextureCacheTest() : PictureFolder("texture-cache", 32, 32) {}

    // The log is shared by the whole process, so lines left by an earlier test would otherwise be
    // counted by LinesWith.
    void SetUp() override {
        PictureFolder::SetUp();
        eng::Log::ClearLines();
    }

    // The texture copied at its own size to the top left corner of a black screen.
    eng::Color Drawn(const TextureCache::Texture& t, int x, int y) {
        // Black underneath makes see-through parts read as black, and pixels beyond the texture as
        // well.
        Clear(kBlack);
        const SDL_Rect to{0, 0, t.width, t.height};
        SDL_RenderCopy(sdl, t.texture, nullptr, &to);
        return Pixel(x, y);
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static long LinesWith(const std::string& text) {
        long n = 0;
        for (const std::string& line : eng::Log::Lines())
            n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(TextureCacheTest, AMissingPictureIsReportedOnceNamingItsFile) {
    TextureCache cache(sdl, folder);
    EXPECT_FALSE(cache.Has("nowhere"));
    EXPECT_EQ(cache.Get("nowhere").texture, nullptr);
    EXPECT_EQ(cache.Scaled("nowhere", kBrick, 8, 8).texture, nullptr);
    EXPECT_EQ(cache.Cut("nowhere", kBrick, 8, 8, {0, 0, 4, 4}).texture, nullptr);
    cache.EndFrame();
    EXPECT_FALSE(cache.Has("nowhere"));
    // Five requests through four methods, one of them after the frame's end, leave a single line:
    // the failure is remembered across frames.
    EXPECT_EQ(LinesWith("Cannot load the picture " + folder + "/nowhere.png"), 1);
    EXPECT_EQ(cache.created(), 0);
    EXPECT_EQ(cache.kept(), 0u);
}

TEST_F(TextureCacheTest, ANameThatIsNoPlainFileNameIsRefusedWithoutLookingForIt) {
    // A picture beside the folder, which "../" would reach.
    WriteSolid("../outside", 2, 2, kBrick);
    TextureCache cache(sdl, folder);
    for (const std::string name : {"../outside", "sub/outside", "outside.png", "", "a b"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so the count of one below covers this name's Has and Get
        // together.
        eng::Log::ClearLines();
        EXPECT_FALSE(cache.Has(name));
        EXPECT_EQ(cache.Get(name).texture, nullptr);
        EXPECT_EQ(LinesWith("The picture name \"" + name + "\" is not a plain name"), 1);
    }
    EXPECT_EQ(cache.created(), 0);
}

TEST_F(TextureCacheTest, ATintMultipliesEveryChannelIncludingTheSeeThrough) {
    // Left column opaque clay, right column fully see-through.
    Write("clay", 2, 2, [](int x, int) { return x == 0 ? kClay : eng::Color{255, 255, 255, 0}; });
    TextureCache cache(sdl, folder);
    struct Case {
        eng::Color tint, drawn;
    };
    // Each channel becomes channel * tint / 255: clay's 200, 100, 50 under a tint of 128 give
    // about 100, 50, 25. An alpha of 128 over black comes to the same numbers by blending.
    const std::vector<Case> cases = {
        {TextureCache::kWhite, kClay},
        {{255, 0, 0, 255}, {200, 0, 0, 255}},
        {{128, 128, 128, 255}, {100, 50, 25, 255}},
        {{255, 255, 255, 128}, {100, 50, 25, 255}},  // half see-through over black
        {{0, 255, 255, 0}, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.tint.r) << "," << int(c.tint.g) << ","
                                        << int(c.tint.b) << "," << int(c.tint.a));
        const TextureCache::Texture& t = cache.Get("clay", c.tint);
        ASSERT_NE(t.texture, nullptr);
        EXPECT_EQ(t.width, 2);
        EXPECT_TRUE(Near(Drawn(t, 0, 1), c.drawn));
        // The right column has alpha 0, and multiplying by a tint leaves it 0, so the black shows
        // through exactly.
        EXPECT_EQ(Drawn(t, 1, 1), kBlack);
    }
}

TEST_F(TextureCacheTest, ScaledAndCutPicturesHoldTheRightPixels) {
    Write("halves", 4, 2, [](int x, int) { return x < 2 ? kBrick : kNavy; });
    TextureCache cache(sdl, folder);
    // From 4 x 2 to 16 x 8 is four times each way, so the halves meet at x = 8. The pixels read at
    // 2 and 13 lie well away from that edge, where smoothing could mix the colours.
    const TextureCache::Texture& scaled = cache.Scaled("halves", TextureCache::kWhite, 16, 8);
    ASSERT_NE(scaled.texture, nullptr);
    EXPECT_EQ(scaled.width, 16);
    EXPECT_EQ(scaled.height, 8);
    EXPECT_TRUE(Near(Drawn(scaled, 2, 4), kBrick));
    EXPECT_TRUE(Near(Drawn(scaled, 13, 4), kNavy));

    // The right half of the scaled picture, tinted.
    const TextureCache::Texture& cut = cache.Cut("halves", {255, 255, 0, 255}, 16, 8, {8, 2, 8, 6});
    ASSERT_NE(cut.texture, nullptr);
    EXPECT_EQ(cut.width, 8);
    EXPECT_EQ(cut.height, 6);
    // The piece covers x 8 to 15 and y 2 to 7, all navy. The yellow tint keeps its red and green
    // of 30 and takes its blue from 220 to 0.
    EXPECT_TRUE(Near(Drawn(cut, 2, 0), {30, 30, 0, 255}));
    EXPECT_TRUE(Near(Drawn(cut, 7, 5), {30, 30, 0, 255}));
    // One pixel past the 8 wide piece: nothing of the rest of the scaled picture is drawn.
    EXPECT_EQ(Drawn(cut, 8, 2), kBlack);
}

TEST_F(TextureCacheTest, APieceOutsideTheScaledPictureIsNoTexture) {
    WriteSolid("solid", 4, 4, kBrick);
    TextureCache cache(sdl, folder);
    // Measured against 8 x 8: the first ends at x = 9, the next two start at -1, the fourth has no
    // width, the fifth ends at y = 9 and the last is one pixel too wide.
    for (const TextureCache::Piece piece : std::vector<TextureCache::Piece>{{5, 0, 4, 4},
                                                                            {-1, 0, 2, 2},
                                                                            {0, -1, 2, 2},
                                                                            {0, 0, 0, 2},
                                                                            {0, 7, 8, 2},
                                                                            {0, 0, 9, 8}}) {
        SCOPED_TRACE(testing::Message()
                     << piece.x << "," << piece.y << " " << piece.w << "x" << piece.h);
        EXPECT_EQ(cache.Cut("solid", TextureCache::kWhite, 8, 8, piece).texture, nullptr);
    }
    EXPECT_EQ(cache.Scaled("solid", TextureCache::kWhite, 0, 8).texture, nullptr);
    // Refused requests must not make a texture first and discard it, or this count would rise.
    EXPECT_EQ(cache.created(), 0);
}

TEST_F(TextureCacheTest, EachTintSizeAndPieceIsMadeOnceAndSharedWhereTheyAgree) {
    WriteSolid("solid", 4, 4, kBrick);
    TextureCache cache(sdl, folder);
    EXPECT_TRUE(cache.Has("solid"));
    EXPECT_EQ(cache.created(), 0);  // knowing it is there makes no texture
    for (int frame = 0; frame < 3; ++frame) {
        cache.Get("solid");
        cache.Get("solid", kNavy);
        cache.Scaled("solid", TextureCache::kWhite, 4, 4);  // its own size: Get's texture
        cache.Scaled("solid", TextureCache::kWhite, 9, 5);
        cache.Cut("solid", TextureCache::kWhite, 9, 5, {0, 0, 9, 5});  // all of it: Scaled's
        cache.Cut("solid", TextureCache::kWhite, 9, 5, {0, 0, 8, 5});
        cache.EndFrame();
        // Six requests share four textures: white and navy at 4 x 4, white at 9 x 5, and the 8 x 5
        // piece. The second and third frames add none.
        EXPECT_EQ(cache.created(), 4);
        EXPECT_EQ(cache.kept(), 4u);
    }
    // Four bytes a pixel: 16 + 16 + 45 + 40 = 117 pixels, 468 bytes.
    EXPECT_EQ(cache.bytes(), static_cast<std::size_t>(4 * (16 + 16 + 45 + 40)));
}

TEST_F(TextureCacheTest, TexturesNotDrawnForAWhileAreDroppedAndMadeAgainWhenNeeded) {
    WriteSolid("solid", 4, 4, kBrick);
    TextureCache cache(sdl, folder);
    // Frame 0 draws an old zoom's size once; every frame draws the picture's own size.
    cache.Scaled("solid", TextureCache::kWhite, 8, 8);
    for (long frame = 0; frame <= TextureCache::kKeepFrames; ++frame) {
        // Before frame 0's Get only the 8 x 8 texture exists. It must still be held after
        // kKeepFrames calls of EndFrame; the one further call that ends the loop drops it.
        ASSERT_EQ(cache.kept(), frame == 0 ? 1u : 2u) << frame;
        cache.Get("solid");
        cache.EndFrame();
    }
    EXPECT_EQ(cache.kept(), 1u);
    EXPECT_EQ(cache.bytes(), 4u * 16);
    EXPECT_EQ(cache.created(), 2);
    EXPECT_NE(cache.Scaled("solid", TextureCache::kWhite, 8, 8).texture, nullptr);
    EXPECT_EQ(cache.created(), 3);
}

TEST_F(TextureCacheTest, APictureIsHeldDecodedOnlyUntilTheFramesEnd) {
    // The file is changed behind the cache's back, which shows when the cache reads it.
    WriteSolid("tile", 4, 4, kRed);
    TextureCache cache(sdl, folder);
    // Kept only to compare addresses later, which shows that the texture was not made anew.
    const SDL_Texture* own = cache.Get("tile").texture;
    EXPECT_EQ(Drawn(cache.Scaled("tile", TextureCache::kWhite, 8, 8), 1, 1), kRed);
    WriteSolid("tile", 4, 4, kNavy);
    // The same frame makes its textures from the pixels it read.
    EXPECT_EQ(Drawn(cache.Scaled("tile", TextureCache::kWhite, 6, 6), 1, 1), kRed);
    cache.EndFrame();
    // What was made stays as it is; a new size reads the picture again.
    EXPECT_TRUE(cache.Has("tile"));
    EXPECT_EQ(cache.Get("tile").texture, own);
    EXPECT_EQ(Drawn(cache.Scaled("tile", TextureCache::kWhite, 8, 8), 1, 1), kRed);
    EXPECT_EQ(Drawn(cache.Scaled("tile", TextureCache::kWhite, 12, 12), 1, 1), kNavy);
    // Sizes 4, 8, 6 and 12, one texture each; the repeated requests for 4 and 8 after the frame's
    // end add none.
    EXPECT_EQ(cache.created(), 4);
}

TEST_F(TextureCacheTest, OverTheBudgetTheLeastRecentlyDrawnGoFirstButNeverThisFramesOwn) {
    WriteSolid("solid", 8, 8, kBrick);
    // 256 bytes a texture, so the budget of 768 holds exactly three.
    const std::size_t one = 8 * 8 * 4;
    TextureCache cache(sdl, folder, 3 * one);
    const std::vector<eng::Color> tints = {kBrick, kNavy, kClay, kBlack};
    // One tint a frame gives each texture a different last use, which makes the order of dropping
    // certain.
    for (const eng::Color& tint : tints) {
        cache.Get("solid", tint);
        cache.EndFrame();
    }
    // The fourth passed the budget: the first, drawn longest ago, went.
    EXPECT_EQ(cache.kept(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * one);
    const long made = cache.created();
    cache.Get("solid", kNavy);
    cache.Get("solid", kBlack);
    EXPECT_EQ(cache.created(), made);
    // Brick is the fourth texture again, so the cache is now over its budget in mid-frame. Clay
    // must survive until EndFrame all the same: dropped here, it would be made again below and the
    // final count would be made + 2.
    cache.Get("solid", kBrick);
    EXPECT_EQ(cache.created(), made + 1);

    // A frame that needs more than the budget keeps all it drew.
    for (const eng::Color& tint : tints)
        cache.Get("solid", tint);
    cache.EndFrame();
    EXPECT_EQ(cache.kept(), 4u);
    for (const eng::Color& tint : tints)
        EXPECT_NE(cache.Get("solid", tint).texture, nullptr);
    EXPECT_EQ(cache.created(), made + 1);
}

}  // namespace
