#include "app/render/ScreenGuiPainter.h"

#include <SDL.h>

#include <cmath>

ScreenGuiPainter::ScreenGuiPainter(Painter& painter, TextPainter& text)
    : painter_(painter), text_(text) {}

ScreenGuiPainter::~ScreenGuiPainter() {
    for (auto& [serial, entry] : textures_) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    }
}

SDL_Texture* ScreenGuiPainter::Upload(int width, int height, const eng::Color* pixels) {
    // RGBA32 is R, G, B, A in memory whatever the byte order: the layout of eng::Color. A
    // column wider when the width is even, never drawn: SDL copies rows whose skips are
    // multiples of 8 bytes with streaming stores, several times slower for what follows than
    // the C library's memcpy it uses for rows of an odd width.
    SDL_Texture* t = SDL_CreateTexture(painter_.sdl(), SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STATIC, width | 1, height);
    if (!t)
        return nullptr;
    ++created_;
    const SDL_Rect picture{0, 0, width, height};
    SDL_UpdateTexture(t, &picture, pixels, width * static_cast<int>(sizeof(eng::Color)));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return t;
}

void ScreenGuiPainter::DrawPixels(std::uint64_t serial, int width, int height,
                                  const eng::Color* pixels, const eng::Rect& r) {
    if (width <= 0 || height <= 0 || !pixels)
        return;
    auto it = textures_.find(serial);
    if (it == textures_.end())
        it = textures_.emplace(serial, Entry{Upload(width, height, pixels), 0}).first;
    it->second.lastUsed = frame_;
    if (!it->second.texture)
        return;
    const SDL_Rect picture{0, 0, width, height};
    const SDL_FRect dst{std::round(r.x), std::round(r.y), r.w, r.h};
    if (SDL_RenderCopyF(painter_.sdl(), it->second.texture, &picture, &dst) == 0)
        painter_.PaintedOpaque(PictureArea(r));
    painter_.Touched(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
}

OpaqueCovers::Area ScreenGuiPainter::PictureArea(const eng::Rect& r) {
    // As the software renderer places a copy: its corner and size cut to whole pixels.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h))
        return {};
    return {static_cast<int>(std::round(r.x)), static_cast<int>(std::round(r.y)),
            static_cast<int>(r.w), static_cast<int>(r.h)};
}

void ScreenGuiPainter::DrawText(const std::string& text, const eng::Rect& r,
                                const TextStyle& style) {
    TextPainter::Style s;
    s.pixelSize = style.fontSize;
    s.bold = style.bold;
    s.color = style.color;
    s.align = eng::Label::Align::Left;
    s.wrap = false;
    s.middle = false;
    s.markup = false;
    text_.Draw(text, r, s);
}

void ScreenGuiPainter::EndFrame() {
    std::erase_if(textures_, [this](auto& kv) {
        if (kv.second.lastUsed == frame_)
            return false;
        if (kv.second.texture)
            SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    ++frame_;
}
