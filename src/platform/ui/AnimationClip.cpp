#include "platform/ui/AnimationClip.h"

#include <SDL_image.h>

#include <map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/ResourceLibrary.h"

namespace eng {
namespace {
// A frame with no delay of its own (a common way of writing "as fast as you like") stays
// this long, as browsers do.
constexpr double kDefaultFrameSeconds = 0.1;

std::map<std::string, std::unique_ptr<AnimationClip>>& Clips() {
    static std::map<std::string, std::unique_ptr<AnimationClip>> clips;
    return clips;
}

std::size_t& TotalDecoded() {
    static std::size_t bytes = 0;
    return bytes;
}

// Counts the draws, so the least recently drawn clip is the one with the smallest mark.
std::uint64_t NextDraw() {
    static std::uint64_t draws = 0;
    return ++draws;
}
}  // namespace

struct AnimationClip::Decoded {
    explicit Decoded(IMG_Animation* a) : animation(a) {}
    ~Decoded() { IMG_FreeAnimation(animation); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    IMG_Animation* animation;
};

AnimationClip::AnimationClip(std::string file, const Decoded& decoded) : file_(std::move(file)) {
    const IMG_Animation* animation = decoded.animation;
    for (int i = 0; i < animation->count; ++i) {
        const int ms = animation->delays ? animation->delays[i] : 0;
        const double s = ms > 0 ? ms / 1000.0 : kDefaultFrameSeconds;
        seconds_.push_back(s);
        length_ += s;
    }
    width_ = animation->w;
    height_ = animation->h;
}

AnimationClip::~AnimationClip() {
    Release();
}

const AnimationClip* AnimationClip::Get(const std::string& path) {
    auto& clips = Clips();
    auto found = clips.find(path);
    if (found != clips.end())
        return found->second.get();
    const std::string file = ResourceLibrary::DataDir() + "/resources/" + path;
    std::unique_ptr<AnimationClip> clip;
    // Decoded once for the timing; the pixels go again until a frame is drawn.
    if (IMG_Animation* animation = IMG_LoadAnimation(file.c_str())) {
        const Decoded decoded(animation);
        if (animation->count > 0)
            clip.reset(new AnimationClip(file, decoded));
        else
            Log::Error("The clip " + file + " has no frames");
    } else {
        Log::Error("Cannot read the clip " + file + ": " + IMG_GetError());
    }
    return clips.emplace(path, std::move(clip)).first->second.get();
}

std::size_t AnimationClip::DecodedBytes() {
    return TotalDecoded();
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
    if (index < 0 || index >= frameCount())
        return nullptr;
    lastDrawn_ = NextDraw();
    if (!decoded_ && !Decode())
        return nullptr;
    const IMG_Animation* animation = decoded_->animation;
    return index < animation->count ? animation->frames[index] : nullptr;
}

bool AnimationClip::Decode() const {
    IMG_Animation* animation = IMG_LoadAnimation(file_.c_str());
    if (!animation) {
        Log::Error("Cannot read the clip " + file_ + " again: " + IMG_GetError());
        return false;
    }
    decoded_ = std::make_unique<Decoded>(animation);
    decodedBytes_ = 0;
    for (int i = 0; i < animation->count; ++i) {
        const SDL_Surface* frame = animation->frames[i];
        decodedBytes_ +=
            static_cast<std::size_t>(frame->pitch) * static_cast<std::size_t>(frame->h);
    }
    TotalDecoded() += decodedBytes_;
    KeepWithinBudget(this);
    return true;
}

void AnimationClip::Release() const {
    if (!decoded_)
        return;
    decoded_.reset();
    TotalDecoded() -= decodedBytes_;
    decodedBytes_ = 0;
}

void AnimationClip::KeepWithinBudget(const AnimationClip* drawing) {
    while (TotalDecoded() > kDecodedBudget) {
        const AnimationClip* oldest = nullptr;
        for (const auto& [path, clip] : Clips()) {
            if (clip && clip.get() != drawing && clip->decoded_ &&
                (!oldest || clip->lastDrawn_ < oldest->lastDrawn_))
                oldest = clip.get();
        }
        if (!oldest)
            return;  // the clip being drawn alone is over the budget: it stays while drawn
        oldest->Release();
    }
}

}  // namespace eng
