/*
 * Shows image and video widgets as SDL textures, made on first use and owned by two maps, so the
 * renderer must outlive this object. Draw chooses by widget type: images find their texture by
 * path through Picture, videos by clip and frame index through Frame. Failures are stored as null,
 * so they are not tried again on every draw. Frame stamps a clip with the frame_ counter, and
 * EndFrame compares the stamps with it to let go of clips that are no longer drawn.
 */
#include "app/render/PicturePainter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/VideoPlayer.h"

PicturePainter::~PicturePainter() {
    for (auto& [path, texture] : pictures_) {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    for (auto& [clip, frames] : clips_) {
        for (auto& [index, texture] : frames.textures) {
            if (texture)
                SDL_DestroyTexture(texture);
        }
    }
}

void PicturePainter::EndFrame() {
    std::erase_if(clips_, [this](auto& kv) {
        // A clip drawn in this frame has age 0. One last drawn at frame 100 goes when frame_ is
        // 400. Its textures are raw pointers, so they are destroyed before the entry is erased.
        if (frame_ - kv.second.lastDrawn < kKeepClipFrames)
            return false;
        for (auto& [index, texture] : kv.second.textures) {
            if (texture)
                SDL_DestroyTexture(texture);
        }
        return true;
    });
    // Advanced after the check, so the stamps made while drawing are compared with the same frame
    // number.
    ++frame_;
}

bool PicturePainter::Draw(const eng::Widget& widget) {
    if (auto* video = dynamic_cast<const eng::VideoPlayer*>(&widget))
        return DrawVideo(*video);
    if (auto* image = dynamic_cast<const eng::Image*>(&widget))
        return DrawImage(*image);
    // False makes Renderer::DrawWidget hand the widget to its general widget painter, as does an
    // image whose picture is missing.
    return false;
}

bool PicturePainter::DrawImage(const eng::Image& image) {
    if (image.sprite.empty())
        return false;
    SDL_Texture* texture = Picture(image.sprite);
    if (!texture)
        return false;
    const eng::Rect r = image.ScreenRect();
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Images with the same path share one texture, so each sets its own tint before copying.
    SDL_SetTextureColorMod(texture, image.color.r, image.color.g, image.color.b);
    SDL_SetTextureAlphaMod(texture, image.color.a);
    // A partial fill crops from the right without squeezing: fill 0.25 of a 200 pixel picture
    // copies 50 pixels into a quarter of the width. The source keeps at least one pixel.
    const SDL_Rect src{0, 0, std::max(1, static_cast<int>(w * fill)), h};
    const SDL_FRect dst{r.x, r.y, r.w * fill, r.h};
    SDL_RenderCopyF(painter_.sdl(), texture, &src, &dst);
    // This copy bypasses Painter's draw methods, so it has to report its own bounds.
    painter_.Touched(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    return true;
}

bool PicturePainter::DrawVideo(const eng::VideoPlayer& player) {
    const eng::AnimationClip* clip = player.Clip();
    if (!clip)
        return true;  // nothing to play: the area stays as it is
    const eng::Rect r = player.ScreenRect();
    // Frame may return null, which DrawTexture ignores.
    painter_.DrawTexture(Frame(*clip, player.frame()), r.x, r.y, static_cast<int>(r.w),
                         static_cast<int>(r.h), {255, 255, 255, 255});
    return true;
}

SDL_Texture* PicturePainter::Picture(const std::string& path) {
    auto found = pictures_.find(path);
    if (found != pictures_.end())
        return found->second;
    const std::string file = eng::ResourceLibrary::DataDir() + "/resources/" + path;
    SDL_Texture* texture = nullptr;
    try {
        const std::string bytes = eng::OutsideFile::Read(file, 64u << 20);
        // SDL reads straight from bytes without copying them, so they must live until the load
        // returns. The final 1 has SDL_image close the stream.
        texture = IMG_LoadTexture_RW(
            painter_.sdl(), SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    } catch (const eng::DocumentError& e) {
        eng::Log::Error(std::string("Cannot read the picture ") + e.what());
        // Remembering the failure keeps later draws from reading the file and logging again.
        pictures_.emplace(path, nullptr);
        return nullptr;
    }
    if (!texture)
        eng::Log::Error("Cannot read the picture " + file + ": " + IMG_GetError());
    else
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pictures_.emplace(path, texture);
    return texture;
}

SDL_Texture* PicturePainter::Frame(const eng::AnimationClip& clip, int index) {
    ClipFrames& frames = clips_[&clip];
    // Stamped before the lookup, so drawing an already made frame also keeps the clip's textures
    // alive.
    frames.lastDrawn = frame_;
    auto found = frames.textures.find(index);
    if (found != frames.textures.end())
        return found->second;
    SDL_Surface* surface = clip.Frame(index);
    SDL_Texture* texture =
        surface ? SDL_CreateTextureFromSurface(painter_.sdl(), surface) : nullptr;
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    frames.textures.emplace(index, texture);
    return texture;
}
