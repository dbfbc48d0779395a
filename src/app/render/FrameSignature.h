#pragma once

#include <cstdint>
#include <string>

#include "app/render/PointerAndCaret.h"
#include "platform/core/Math.h"

namespace eng {
class World;
}

// A key of everything a Renderer's frame of the world shows, taken without drawing: the
// screen's size, the camera's view, every enabled shape with its picture and caption, the
// markers, the interface's widgets in drawing order with what each of them shows (and the
// sprites on them), what the immediate-mode pass draws, the save warning, a note over the
// game, and of the pointer and caret what changes a widget (the hovered button, the focused
// field and its caret). Two moments with the same key draw the same picture, so the desktop
// presents a frame only when its key differs from the one on the screen. Whatever the
// Renderer comes to read from the world, this reads too.
class FrameSignature {
public:
    // `note` is the line DesktopApp draws over the frame (empty: none).
    static std::uint64_t Of(const eng::World& world, eng::Vec2 screen, const PointerAndCaret& view,
                            const std::string& note = {});
};
