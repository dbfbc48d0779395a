#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

// One canvas's drawing kept from one frame to the next: a canvas whose widgets all lie on an
// opaque panel (the developer overlay's many rows of text) is drawn into a texture of the
// screen's size and, while everything it shows stays the same, a frame copies the panel's
// rectangle from that texture in place of drawing it again. The canvas is known by a key of
// everything its drawing depends on: a key unlike the last frame's is drawn directly, one
// seen two frames in a row is drawn into the texture and kept.
class CanvasLayer {
public:
    explicit CanvasLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~CanvasLayer();
    CanvasLayer(const CanvasLayer&) = delete;
    CanvasLayer& operator=(const CanvasLayer&) = delete;

    // The panel's rectangle in whole screen pixels.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Area&) const = default;
    };
    enum class Plan {
        Draw,    // draw the canvas directly
        Record,  // draw it between Record and Finish
        Copy,    // the texture holds it: Copy
    };
    Plan Begin(std::uint64_t key, Area area, int screenWidth, int screenHeight);
    // Sends the drawing to the texture; false when the renderer cannot draw into one (then
    // draw directly: nothing is kept).
    bool Record();
    // Back to the screen after Record, with the panel copied onto it.
    void Finish();
    // Copies the kept panel onto the screen.
    void Copy();

private:
    bool MakeTexture();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    Area area_;
    std::uint64_t last_ = 0;  // the key of the last frame
    bool kept_ = false;       // the texture holds the drawing of `last_`
    bool unusable_ = false;   // the renderer has no texture targets
};
