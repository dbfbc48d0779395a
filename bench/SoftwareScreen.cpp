/*
 * Sets up an off-screen SDL surface with the game's renderer on top, and tears it down in reverse
 * order.
 */
#include "SoftwareScreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

SoftwareScreen::SoftwareScreen(int width, int height) {
    TTF_Init();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    fonts_ = std::make_unique<FontCache>();
    renderer_ = std::make_unique<Renderer>(sdl_, *fonts_);
}

SoftwareScreen::~SoftwareScreen() {
    // The renderer refers to the fonts, and both must go before the SDL renderer and TTF they were
    // built on.
    renderer_.reset();
    fonts_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
    TTF_Quit();
}

void SoftwareScreen::Draw(const eng::World& world) {
    renderer_->Draw(world);
    SDL_RenderPresent(sdl_);
}

void SoftwareScreen::ClearAndPresent() {
    SDL_SetRenderDrawColor(sdl_, Renderer::kNoCamera.r, Renderer::kNoCamera.g,
                           Renderer::kNoCamera.b, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderPresent(sdl_);
    // These pixels changed without renderer_ drawing them.
    renderer_->ForgetScreen();
}
