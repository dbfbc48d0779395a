/*
 * Defines two SDL functions under their own names, so the program's calls land here, are counted
 * and go on to SDL.
 */
#include "TextureCounter.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {
long created = 0;  // benchmarks draw on one thread

template <class F>
F Next(const char* name) {
    // Finds the next definition after this one; calling by name would recurse.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

long TexturesCreated() {
    return created;
}

extern "C" SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w,
                                          int h) {
    using Create = SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int);
    static const Create next = Next<Create>("SDL_CreateTexture");
    // Counted before the call, so failed creations count too.
    ++created;
    return next(renderer, format, access, w, h);
}

extern "C" SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    using Create = SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*);
    static const Create next = Next<Create>("SDL_CreateTextureFromSurface");
    ++created;
    return next(renderer, surface);
}
