#pragma once

struct SDL_Renderer;
struct SDL_Texture;

// Gives back, once the window has shown the same picture for a while, the memory drawing it
// left behind. Mesa's software GL (llvmpipe) keeps the command memory of the last frames it
// drew (about 35 KiB for each change of texture in a frame) until it draws again, and a still
// game presents nothing for as long as it stays still. So after kIdleFrames frames without a
// present, one clear of a 1 x 1 target texture, never shown, makes the driver recycle it, and
// the next frame hands the freed pages back to the system (malloc_trim). Nothing on the screen
// changes, and a frame that presents costs nothing more.
class IdleMemory {
public:
    explicit IdleMemory(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~IdleMemory();
    IdleMemory(const IdleMemory&) = delete;
    IdleMemory& operator=(const IdleMemory&) = delete;

    // Half a second at 60 frames a second.
    static constexpr int kIdleFrames = 30;

    // Called once a loop frame, with whether it presented a picture.
    void Frame(bool presented);

private:
    void Recycle();

    SDL_Renderer* renderer_;
    SDL_Texture* scratch_ = nullptr;  // the unseen 1 x 1 target, made at the first recycle
    int still_ = 0;                   // frames since the last present
};
