#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/render/OpaqueCovers.h"
#include "app/render/Painter.h"
#include "app/render/TextPainter.h"
#include "platform/ui/GuiPainter.h"

struct SDL_Texture;

// The immediate-mode pass drawn onto the renderer's output. Pictures become textures the
// first time their serial is drawn and are reused while it is drawn in every frame; one not
// drawn in a frame is released at the frame's end, so a drawer that stops showing a picture
// leaves nothing behind.
class ScreenGuiPainter : public eng::GuiPainter {
public:
    ScreenGuiPainter(Painter& painter, TextPainter& text);
    ~ScreenGuiPainter() override;
    ScreenGuiPainter(const ScreenGuiPainter&) = delete;
    ScreenGuiPainter& operator=(const ScreenGuiPainter&) = delete;

    eng::Vec2 ScreenSize() const override { return painter_.OutputSize(); }
    void DrawPixels(std::uint64_t serial, int width, int height, const eng::Color* pixels,
                    const eng::Rect& r) override;
    void DrawText(const std::string& text, const eng::Rect& r, const TextStyle& style) override;
    // The whole pixels a picture drawn at `r` covers (opaque: pictures replace what is under
    // them).
    static OpaqueCovers::Area PictureArea(const eng::Rect& r);
    // Releases the pictures this frame did not draw.
    void EndFrame();

    // How many textures were made from pictures so far, and how many are kept now.
    long texturesCreated() const { return created_; }
    size_t texturesKept() const { return textures_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };
    SDL_Texture* Upload(int width, int height, const eng::Color* pixels);

    Painter& painter_;
    TextPainter& text_;
    std::unordered_map<std::uint64_t, Entry> textures_;
    long frame_ = 0;
    long created_ = 0;
};
