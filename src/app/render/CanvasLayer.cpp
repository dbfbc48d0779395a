#include "app/render/CanvasLayer.h"

#include <SDL.h>

CanvasLayer::~CanvasLayer() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

CanvasLayer::Plan CanvasLayer::Begin(std::uint64_t key, Area area, int screenWidth,
                                     int screenHeight) {
    const bool same =
        key == last_ && area == area_ && screenWidth == width_ && screenHeight == height_;
    last_ = key;
    area_ = area;
    width_ = screenWidth;
    height_ = screenHeight;
    if (!same) {
        kept_ = false;
        return Plan::Draw;
    }
    if (kept_)
        return Plan::Copy;
    return unusable_ ? Plan::Draw : Plan::Record;
}

bool CanvasLayer::MakeTexture() {
    // An odd width, a column wider than the screen where that is even: SDL copies rows whose
    // skips are multiples of 8 bytes with streaming stores, several times slower for what is
    // drawn next than the C library's memcpy it uses for these.
    const int textureWidth = width_ | 1;
    int w = 0, h = 0;
    if (texture_ && SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h) == 0 &&
        w == textureWidth && h == height_)
        return true;
    if (texture_)
        SDL_DestroyTexture(texture_);
    // RGBA32: the format of the software screens, so the copy is a plain copy.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 textureWidth, height_);
    if (texture_)
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

bool CanvasLayer::Record() {
    if (!MakeTexture() || SDL_SetRenderTarget(renderer_, texture_) != 0) {
        unusable_ = true;
        return false;
    }
    return true;
}

void CanvasLayer::Finish() {
    SDL_SetRenderTarget(renderer_, nullptr);
    kept_ = true;
    Copy();
}

void CanvasLayer::Copy() {
    const SDL_Rect r{area_.x, area_.y, area_.w, area_.h};
    SDL_RenderCopy(renderer_, texture_, &r, &r);
}
