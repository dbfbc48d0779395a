#include "platform/ui/AnimationClip.h"

#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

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

std::map<std::string, std::unique_ptr<AnimationClip>>& Clips() {
    static std::map<std::string, std::unique_ptr<AnimationClip>> clips;
    return clips;
}

std::size_t& TotalDecoded() {
    static std::size_t bytes = 0;
    return bytes;
}

// A clip's timing and size read from its GIF blocks without decoding a pixel: the delay of
// each frame (milliseconds; a frame without a control block of its own keeps the last one
// given, as the picture library does) and the logical screen's size. Nothing when the file
// is not a GIF whose blocks can be walked to the end.
struct GifTiming {
    std::vector<int> delays;
    int width = 0, height = 0;
};
std::optional<GifTiming> ReadGifTiming(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    size_t at = 0;
    const auto has = [&](size_t n) { return at + n <= b.size(); };
    const auto u16 = [&](size_t i) { return b[i] | (b[i + 1] << 8); };
    const auto skipSubBlocks = [&] {
        while (has(1)) {
            const size_t n = b[at++];
            if (n == 0)
                return true;
            if (!has(n))
                return false;
            at += n;
        }
        return false;
    };
    const auto colourTable = [](unsigned char packed) -> size_t {
        return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
    };
    if (!has(13) || (std::string(b.begin(), b.begin() + 6) != "GIF89a" &&
                     std::string(b.begin(), b.begin() + 6) != "GIF87a"))
        return std::nullopt;
    GifTiming timing;
    timing.width = u16(6);
    timing.height = u16(8);
    at = 13 + colourTable(b[10]);
    int delay = 0;
    while (has(1)) {
        const unsigned char block = b[at++];
        if (block == 0x3B)
            return timing;
        if (block == 0x21) {
            if (!has(1))
                return std::nullopt;
            const unsigned char label = b[at++];
            if (label == 0xF9 && has(5) && b[at] >= 3)
                delay = u16(at + 2) * 10;
            if (!skipSubBlocks())
                return std::nullopt;
        } else if (block == 0x2C) {
            if (!has(9))
                return std::nullopt;
            const size_t table = colourTable(b[at + 8]);
            at += 9 + table + 1;  // the descriptor, its colours, the code size
            if (at > b.size() || !skipSubBlocks())
                return std::nullopt;
            timing.delays.push_back(delay);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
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

AnimationClip::AnimationClip(std::string file, const std::vector<int>& delays, int width,
                             int height)
    : file_(std::move(file)), width_(width), height_(height) {
    for (const int ms : delays) {
        const double s = ms > 0 ? ms / 1000.0 : kDefaultFrameSeconds;
        seconds_.push_back(s);
        length_ += s;
    }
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
    // Checked as every outside file is (a regular file, within its size) before it is walked
    // or decoded.
    try {
        OutsideFile::Read(file, kMaxFileBytes);
    } catch (const DocumentError& e) {
        Log::Error(std::string("Cannot read the clip ") + e.what());
        return clips.emplace(path, std::move(clip)).first->second.get();
    }
    if (const std::optional<GifTiming> gif = ReadGifTiming(file); gif && !gif->delays.empty()) {
        clip.reset(new AnimationClip(file, gif->delays, gif->width, gif->height));
    } else if (IMG_Animation* animation = IMG_LoadAnimation(file.c_str())) {
        // Not a GIF walked to its end: decoded once for the timing, the pixels let go.
        const Decoded decoded(animation);
        std::vector<int> delays;
        for (int i = 0; i < animation->count; ++i)
            delays.push_back(animation->delays ? animation->delays[i] : 0);
        if (animation->count > 0)
            clip.reset(new AnimationClip(file, delays, animation->w, animation->h));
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
