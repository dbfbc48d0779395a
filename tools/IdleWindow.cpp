// The references of scripts/bench-desktop-idle.sh: an SDL2 window loop with the game
// window's renderer flags and pacing (vertical sync, else a 60th of a second per frame), so
// the script can set the game's idle cost beside what any SDL2 window costs.
//
//   dealer_idle_window [SECONDS] [draw]
//
// Alone it only clears the window each frame. With "draw" it also copies one texture and
// fills one triangle and one rectangle each frame: a GL driver that compiles its shaders on
// first use (Mesa's llvmpipe) pays for that once anything at all is drawn, and this shows it.
#include <SDL.h>

namespace {

// A small picture with see-through edges, so the copy blends as the game's pictures do.
SDL_Texture* MakeTexture(SDL_Renderer* r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint8 alpha = (x < 8 || y < 8) ? 96 : 255;
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 4),
                                 160, alpha);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void Draw(SDL_Renderer* r, SDL_Texture* texture) {
    const SDL_Rect to{100, 100, 64, 64};
    SDL_RenderCopy(r, texture, nullptr, &to);
    const SDL_Vertex triangle[3] = {{{300.0f, 100.0f}, {220, 180, 40, 255}, {0.0f, 0.0f}},
                                    {{380.0f, 220.0f}, {220, 180, 40, 255}, {0.0f, 0.0f}},
                                    {{220.0f, 220.0f}, {220, 180, 40, 255}, {0.0f, 0.0f}}};
    SDL_RenderGeometry(r, nullptr, triangle, 3, nullptr, 0);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 40, 120, 200, 200);
    const SDL_Rect rect{450, 100, 160, 90};
    SDL_RenderFillRect(r, &rect);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? SDL_atoi(argv[1]) : 10;
    const bool draw = argc > 2 && SDL_strcmp(argv[2], "draw") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1280, 720, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info{};
    const bool vsync =
        r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_Texture* texture = draw && r ? MakeTexture(r) : nullptr;
    if (draw && !texture)
        return 1;
    for (Uint64 end = SDL_GetTicks64() + seconds * 1000ull; r && SDL_GetTicks64() < end;) {
        const Uint64 start = SDL_GetTicks64();
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(r, 24, 26, 32, 255);
        SDL_RenderClear(r);
        if (texture)
            Draw(r, texture);
        SDL_RenderPresent(r);
        if (!vsync && SDL_GetTicks64() - start < 16)
            SDL_Delay(static_cast<Uint32>(16 - (SDL_GetTicks64() - start)));
    }
    if (texture)
        SDL_DestroyTexture(texture);
    SDL_Quit();
    return 0;
}
