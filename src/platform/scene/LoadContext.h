#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;
class World;

// State of one document load: where we are (for error messages), the objects built so
// far by name, and work deferred until every object of the document exists.
class LoadContext {
public:
    LoadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}

    World& world() const { return world_; }
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    void SetPlace(std::string place) { place_ = std::move(place); }
    // Adds a step to the place while the scope lasts ("/children/3"); the place is extended
    // and cut back, never copied, so deep documents cost no more per level than shallow ones.
    class PlaceScope {
    public:
        PlaceScope(LoadContext& ctx, std::string_view step)
            : ctx_(ctx), length_(ctx.place_.size()) {
            ctx_.place_ += step;
        }
        // A step of two parts ("/" and a key), without making a string of them first.
        PlaceScope(LoadContext& ctx, std::string_view step, std::string_view more)
            : PlaceScope(ctx, step) {
            ctx_.place_ += more;
        }
        // A step of a list's index ("/" and 3).
        PlaceScope(LoadContext& ctx, std::string_view step, std::size_t index)
            : PlaceScope(ctx, step) {
            ctx_.AppendIndex(index);
        }
        ~PlaceScope() { ctx_.place_.resize(length_); }
        PlaceScope(const PlaceScope&) = delete;
        PlaceScope& operator=(const PlaceScope&) = delete;

    private:
        LoadContext& ctx_;
        size_t length_;
    };

    // Errors inside an included document name that file while the scope lasts.
    class FileScope {
    public:
        FileScope(LoadContext& ctx, std::string file) : ctx_(ctx), saved_(ctx.file_) {
            ctx_.file_ = std::move(file);
        }
        ~FileScope() { ctx_.file_ = saved_; }

    private:
        LoadContext& ctx_;
        std::string saved_;
    };

    [[noreturn]] void Fail(const std::string& what) const;

    void AddObject(GameObject* o);
    const std::vector<GameObject*>& objects() const { return objects_; }
    // Finds an object of this document by name, or by a path of names "Panel/Close".
    // Fails (with the place) when none or several match.
    GameObject* ResolveObject(const std::string& nameOrPath) const;

    // Runs after all objects exist; the place is restored for error messages.
    void Defer(std::function<void()> work);
    void RunDeferred();

private:
    void AppendIndex(std::size_t index);

    World& world_;
    std::string file_;
    std::string place_ = "/";
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;  // looked up only
    std::vector<GameObject*> objects_;
    std::vector<std::tuple<std::string, std::string, std::function<void()>>>
        deferred_;  // file, place, work
};

}  // namespace eng
