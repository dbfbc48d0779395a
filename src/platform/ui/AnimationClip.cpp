#include "platform/ui/AnimationClip.h"

#include <SDL_image.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"
#include "platform/scene/ResourceLibrary.h"

namespace eng {
namespace {

// A clip file is read whole before it is decoded, up to this size.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// A frame with no delay of its own (a common way of writing "as fast as you like") stays
// this long, as browsers do.
constexpr double kDefaultFrameSeconds = 0.1;
}  // namespace

struct AnimationClip::Decoded {
    explicit Decoded(IMG_Animation* a) : animation(a) {}
    ~Decoded() { IMG_FreeAnimation(animation); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    IMG_Animation* animation;
};

AnimationClip::AnimationClip(std::unique_ptr<Decoded> decoded) : decoded_(std::move(decoded)) {
    const IMG_Animation* animation = decoded_->animation;
    for (int i = 0; i < animation->count; ++i) {
        const int ms = animation->delays ? animation->delays[i] : 0;
        const double s = ms > 0 ? ms / 1000.0 : kDefaultFrameSeconds;
        seconds_.push_back(s);
        length_ += s;
    }
}

AnimationClip::~AnimationClip() = default;

const AnimationClip* AnimationClip::Get(const std::string& path) {
    static std::map<std::string, std::unique_ptr<AnimationClip>> clips;
    auto found = clips.find(path);
    if (found != clips.end())
        return found->second.get();
    const std::string file = ResourceLibrary::DataDir() + "/resources/" + path;
    std::unique_ptr<AnimationClip> clip;
    std::string bytes;
    try {
        bytes = OutsideFile::Read(file, kMaxFileBytes);
    } catch (const DocumentError& e) {
        Log::Error(std::string("Cannot read the clip ") + e.what());
        return clips.emplace(path, std::move(clip)).first->second.get();
    }
    if (IMG_Animation* animation = IMG_LoadAnimation_RW(
            SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1)) {
        auto decoded = std::make_unique<Decoded>(animation);
        if (animation->count > 0)
            clip.reset(new AnimationClip(std::move(decoded)));
        else
            Log::Error("The clip " + file + " has no frames");
    } else {
        Log::Error("Cannot read the clip " + file + ": " + IMG_GetError());
    }
    return clips.emplace(path, std::move(clip)).first->second.get();
}

int AnimationClip::FrameAt(double time) const {
    double end = 0.0;
    for (int i = 0; i < frameCount(); ++i) {
        end += seconds_[i];
        if (time < end)
            return i;
    }
    return frameCount() - 1;
}

SDL_Surface* AnimationClip::Frame(int index) const {
    return index >= 0 && index < decoded_->animation->count ? decoded_->animation->frames[index]
                                                            : nullptr;
}

int AnimationClip::width() const {
    return decoded_->animation->w;
}

int AnimationClip::height() const {
    return decoded_->animation->h;
}

}  // namespace eng
