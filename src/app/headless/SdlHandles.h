#pragma once

#include <SDL.h>

#include <memory>

// Owning handles of SDL objects, freed the way SDL wants.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
