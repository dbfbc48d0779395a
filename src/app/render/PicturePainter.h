#pragma once

#include <map>
#include <string>
#include <utility>

#include "app/render/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class AnimationClip;
class Image;
class VideoPlayer;
class Widget;
}  // namespace eng

// Draws the interface's pictures: images with a picture file and video players' current
// frames. Textures are made once per picture and kept for the renderer's life; a clip's
// frames are kept while the clip is drawn and let go kKeepClipFrames frames after it was
// last drawn. A file that cannot be read is logged once and drawn as a plain image.
class PicturePainter {
public:
    explicit PicturePainter(Painter& painter) : painter_(painter) {}
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    // Draws the widget when it is a picture it can show; false: leave it to the others.
    bool Draw(const eng::Widget& widget);
    // Called once a frame, after drawing: drops the frames of clips no longer drawn.
    void EndFrame();

    static constexpr long kKeepClipFrames = 300;

private:
    bool DrawImage(const eng::Image& image);
    bool DrawVideo(const eng::VideoPlayer& player);
    SDL_Texture* Picture(const std::string& path);
    SDL_Texture* Frame(const eng::AnimationClip& clip, int index);

    Painter& painter_;
    std::map<std::string, SDL_Texture*> pictures_;  // null: cannot be read
    struct ClipFrames {
        std::map<int, SDL_Texture*> textures;  // by frame index; null: cannot be made
        long lastDrawn = 0;
    };
    std::map<const eng::AnimationClip*, ClipFrames> clips_;
    long frame_ = 0;
};
