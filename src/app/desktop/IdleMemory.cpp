#include "app/desktop/IdleMemory.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

IdleMemory::~IdleMemory() {
    if (scratch_)
        SDL_DestroyTexture(scratch_);
}

void IdleMemory::Frame(bool presented) {
    if (presented) {
        still_ = 0;
        return;
    }
    ++still_;
    if (still_ == kIdleFrames) {
        Recycle();
    } else if (still_ == kIdleFrames + 1) {
        // A frame later, when the driver's threads have let the old commands go.
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

void IdleMemory::Recycle() {
    if (!scratch_)
        scratch_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    // No texture targets (some renderers): nothing to recycle that way.
    if (!scratch_)
        return;
    SDL_Texture* const shown = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, scratch_) == 0) {
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, shown);
    }
    SDL_RenderFlush(renderer_);
}
