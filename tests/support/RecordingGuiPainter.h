/*
 * Stands in for a real painter in tests: draw calls are appended in call order to two public
 * lists, one of pictures and one of texts, and nothing is rendered. The order between a picture
 * and a text is not kept.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/GuiPainter.h"

// A painter that notes what the immediate-mode pass asked it to draw.
class RecordingGuiPainter : public eng::GuiPainter {
public:
    struct Picture {
        std::uint64_t serial;
        int width, height;
        eng::Color firstPixel;
        eng::Rect r;
    };
    struct Text {
        std::string text;
        eng::Rect r;
        TextStyle style;
    };

    explicit RecordingGuiPainter(eng::Vec2 screen = {1280, 720}) : screen_(screen) {}

    eng::Vec2 ScreenSize() const override { return screen_; }
    void DrawPixels(std::uint64_t serial, int width, int height, const eng::Color* pixels,
                    const eng::Rect& r) override {
        // Only the first pixel is copied, so the array must hold at least one and may go after the
        // call.
        pictures.push_back({serial, width, height, pixels[0], r});
    }
    void DrawText(const std::string& text, const eng::Rect& r, const TextStyle& style) override {
        texts.push_back({text, r, style});
    }
    // Without this between passes, the lists keep growing and mix their calls.
    void Clear() {
        pictures.clear();
        texts.clear();
    }

    std::vector<Picture> pictures;
    std::vector<Text> texts;

private:
    eng::Vec2 screen_;
};
