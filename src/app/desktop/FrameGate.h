#pragma once

#include <cstdint>

// Whether the desktop draws and presents a frame: when what it would show (its
// FrameSignature) differs from the picture on the screen, or when the window's content was
// lost or may have been (an expose, a resize, a reset of the renderer's textures). A frame
// that would show the picture already on the screen is not drawn again, so a still game
// costs its logic and no drawing.
class FrameGate {
public:
    // The next frame is drawn whatever its signature.
    void Invalidate() { invalid_ = true; }
    // True when a frame with this signature must be drawn and presented; the gate then takes
    // it for the picture on the screen.
    bool Due(std::uint64_t signature);

private:
    std::uint64_t shown_ = 0;
    bool invalid_ = true;  // nothing presented yet
};
