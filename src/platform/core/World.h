#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FieldOverrides.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/services/Services.h"
#include "platform/time/Clock.h"
#include "platform/time/TaskScheduler.h"

namespace eng {

class Physics;
class ResourceLibrary;

// Owns every scene object and runs the frame loop. One world per run of the game.
//
// A frame (Step): advance both clocks; run the frame-start hooks; drain the main-thread
// dispatcher; the physics step
// reports trigger contacts; Start for components not yet started; Update; resume due timed
// tasks and delayed calls; then the safe point: queued removals, then a queued scene load,
// whose objects (and those they create as they start) are started before the frame ends.
class World {
public:
    explicit World(Services services = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Frame loop and time -----------------------------------------------------------
    void Step(float realDeltaSeconds);
    const Clock& clock() const { return clock_; }
    float timeScale() const { return clock_.timeScale; }
    void SetTimeScale(float scale) { clock_.timeScale = scale < 0.0f ? 0.0f : scale; }
    TaskScheduler& tasks() { return tasks_; }
    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    Physics& physics() { return *physics_; }
    Input& input() { return input_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    ResourceLibrary& resources() { return *resources_; }
    // Work run at the start of every frame, once the clocks have advanced and before the
    // dispatcher drains: a service hands over there what is due by this frame's time.
    int AddFrameStartHook(std::function<void()> hook);
    void RemoveFrameStartHook(int id);
    // Settings that replace the documents' values for components built from now on.
    FieldOverrides& fieldOverrides() { return fieldOverrides_; }

    // --- Objects -----------------------------------------------------------------------
    // A new, shown root object (or child of parent), alive at once.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Removal is applied at the end of the frame; with a delay, after that much game time.
    void Destroy(GameObject* object, double delaySeconds = 0.0);
    // The object (its root) survives scene loads.
    void DontDestroyOnLoad(GameObject* object);
    // Creates an instance of the template document at `resourcePath` ("Cars/Car 01").
    GameObject* Instantiate(const std::string& resourcePath, const Placement& at = {});
    // Forgets cached templates that no live object needs.
    void UnloadUnusedAssets();

    // Every live object (roots and children), in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    // Live objects with this name; shown ones first.
    std::vector<GameObject*> FindAllByName(const std::string& name) const;
    // A shown object with this name, or null.
    GameObject* Find(const std::string& name) const;

    // The single (first) component of a type on a shown object.
    template <class T>
    T* FindObjectOfType(bool includeHidden = false) const {
        for (Component* c : index_.Of<T>()) {
            if (Findable(*c, includeHidden))
                return static_cast<T*>(c);
        }
        return nullptr;
    }
    // The components of a type on shown objects, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeHidden = false) const {
        const std::vector<Component*>& all = index_.Of<T>();
        std::vector<T*> out;
        out.reserve(all.size());
        for (Component* c : all) {
            if (Findable(*c, includeHidden))
                out.push_back(static_cast<T*>(c));
        }
        return out;
    }

    // Every component of a type, shown or not, in creation order: for the engine's own
    // per-frame passes. The list changes as components come and go; do not hold it across
    // anything that may add components or remove objects.
    template <class T>
    const std::vector<Component*>& ComponentsOfType() const {
        return index_.Of<T>();
    }

    // Whether any object is queued for removal right now (destroyed() may be true for some).
    bool anyMarkedDestroyed() const { return markedDestroyed_ != 0; }

    // --- Scenes ------------------------------------------------------------------------
    // Queued: applied at the end of the current frame (or by the next Step).
    void LoadScene(const std::string& name);
    // Builds `name` at once: for the first scene of a run, before any frame.
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // The scene a player launching the game starts with.
    std::string FirstScene() const;

    // --- Application -------------------------------------------------------------------
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    // Lifecycle plumbing used by GameObject and the document loader.
    void Activate(GameObject* object);  // deliver Awake/OnEnable for a freshly built tree
    void OnActiveChanged(GameObject* object, bool nowActive);
    void OnComponentAdded(Component* component);
    void OnComponentEnabledChanged(Component* component);
    GameObject* CreateDormant(const std::string& name, GameObject* parent);
    // Removes a tree at once: the half-built objects of a document that failed to load.
    void DiscardUnbuilt(GameObject* root);

private:
    static bool Findable(const Component& c, bool includeHidden) {
        const GameObject& o = c.gameObject();
        return !o.destroyed() && (includeHidden || o.activeInHierarchy());
    }
    // The components of `list` on shown objects not queued for removal.
    std::vector<Component*> Shown(const std::vector<Component*>& list) const;
    void Wake(GameObject* object);
    void EnableTree(GameObject* object);
    void DisableTree(GameObject* object);
    void DestroyNow(GameObject* object);
    // Removes these trees at once, each hearing its hooks in the order given.
    void DestroyTreesNow(const std::vector<GameObject*>& roots);
    void ApplyRemovals();
    void ApplySceneLoad();
    size_t StartPending();  // how many components it started
    void StartLoadedScene();
    void UpdateAll();
    void Deliver(Component* c, bool nowLive);

    Services services_;
    std::vector<std::pair<int, std::function<void()>>> frameStartHooks_;
    std::vector<std::pair<int, std::function<void()>>> hookPass_;  // the frame's copy
    bool inHookPass_ = false;
    int nextHookId_ = 1;
    Clock clock_;
    TaskScheduler tasks_;
    MainThreadDispatcher dispatcher_;
    Input input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<ResourceLibrary> resources_;
    FieldOverrides fieldOverrides_;
    // Objects marked destroyed and not yet removed (declared before the objects, which
    // count themselves out as they go).
    std::size_t markedDestroyed_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t nextSerial_ = 0;
    // The live objects by name, each list in creation order: finding an object by its name
    // looks at those of that name only.
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    void AddName(GameObject* object);
    void RemoveName(GameObject* object);
    friend class GameObject;        // a renamed object moves in byName_
    mutable ComponentIndex index_;  // filled as types are asked for (from const finders too)
    // Components enabled on shown objects and started, in creation order: the ones Update
    // is called on. A frame's pass works on a copy, so that what changes during the pass
    // takes effect next frame; objects removed during the pass are struck from the copy.
    std::vector<Component*> updaters_;
    std::vector<Component*> updatePass_;
    bool inUpdatePass_ = false;
    struct PendingRemoval {
        Ref<GameObject> object;
        double dueTime;
    };
    std::vector<PendingRemoval> removals_;
    std::string activeScene_;
    std::string pendingScene_;
    // Live components whose Start has not run yet, in creation order (the order they start in).
    std::vector<Component*> unstarted_;
    Vec2 screenSize_{1280.0f, 720.0f};
};

}  // namespace eng
