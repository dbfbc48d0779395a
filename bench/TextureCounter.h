#pragma once

// Counts the textures the benchmark program creates through SDL (it stands in front of
// SDL_CreateTexture and SDL_CreateTextureFromSurface and passes each call on to SDL), so a
// benchmark can report how many one frame makes: text, pictures, anything.
long TexturesCreated();
