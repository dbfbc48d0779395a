// The reference of scripts/bench-desktop-idle.sh: an empty SDL2 window loop with the game
// window's renderer flags and pacing (vertical sync, else a 60th of a second per frame), so
// the script can set the game's idle cost beside what any SDL2 window costs.
#include <SDL.h>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? SDL_atoi(argv[1]) : 10;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1280, 720, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info{};
    const bool vsync =
        r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    for (Uint64 end = SDL_GetTicks64() + seconds * 1000ull; r && SDL_GetTicks64() < end;) {
        const Uint64 start = SDL_GetTicks64();
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        SDL_SetRenderDrawColor(r, 24, 26, 32, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (!vsync && SDL_GetTicks64() - start < 16)
            SDL_Delay(static_cast<Uint32>(16 - (SDL_GetTicks64() - start)));
    }
    SDL_Quit();
    return 0;
}
