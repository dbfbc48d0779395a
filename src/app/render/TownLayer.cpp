#include "app/render/TownLayer.h"

#include <SDL.h>

#include <algorithm>

#include "app/render/Painter.h"

TownLayer::TownLayer(Painter& painter) : painter_(painter), renderer_(painter.sdl()) {}

TownLayer::~TownLayer() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

TownLayer::Plan TownLayer::Begin(std::uint64_t camera, const std::vector<std::uint64_t>& shapes,
                                 int width, int height) {
    Plan plan;
    const bool sameView = camera == camera_ && width == width_ && height == height_;
    if (sameView && kept_ > 0 && kept_ <= static_cast<int>(shapes.size()) &&
        std::equal(shapes.begin(), shapes.begin() + kept_, shapes_.begin())) {
        plan.kept = kept_;
    } else {
        kept_ = 0;
        if (sameView && !unusable_) {
            // What stood still since the last frame will likely stand still in the next.
            const size_t n = std::min(shapes.size(), shapes_.size());
            size_t still = 0;
            while (still < n && shapes[still] == shapes_[still])
                ++still;
            if (still >= static_cast<size_t>(kMinShapes)) {
                plan.toRecord = static_cast<int>(still);
                kept_ = plan.toRecord;
            }
        }
    }
    camera_ = camera;
    width_ = width;
    height_ = height;
    shapes_ = shapes;
    return plan;
}

bool TownLayer::MakeTexture(int width, int height) {
    // A column wider than the screen when that is even, and never copied: SDL copies rows
    // whose skips are multiples of 8 bytes with streaming stores, which leave the frame out
    // of the cache for what is drawn over it; with an odd width it copies them with the C
    // library's memcpy.
    const int textureWidth = width % 2 == 0 ? width + 1 : width;
    int w = 0, h = 0;
    if (texture_ && SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h) == 0 &&
        w == textureWidth && h == height)
        return true;
    if (texture_)
        SDL_DestroyTexture(texture_);
    // RGBA32: the format of the software screens, so the copy back is a plain copy.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 textureWidth, height);
    if (texture_)
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

bool TownLayer::Record() {
    if (!MakeTexture(width_, height_) || SDL_SetRenderTarget(renderer_, texture_) != 0) {
        unusable_ = true;
        kept_ = 0;
        return false;
    }
    onScreen_ = false;  // drawn anew
    return true;
}

void TownLayer::Finish() {
    SDL_SetRenderTarget(renderer_, nullptr);
    Copy();
}

void TownLayer::Copy() {
    ScreenDamage& damage = painter_.damage();
    // A screen that still shows this layer but where something was drawn since needs only
    // those parts back. (Beside a part of the screen shown alone, the rest is the kept
    // canvas's, which records its own drawing.)
    const bool damageOnly = painter_.KeepsScreen() && onScreen_ && damage.SizeIs(width_, height_);
    if (damageOnly)
        restore_ = damage.Areas();
    else
        restore_.assign(1, {0, 0, width_, height_});
    damage.Reset(width_, height_);
    for (const OpaqueCovers::Area& part : restore_)
        painter_.CopyUncovered(texture_, part);
    onScreen_ = true;
}
