#include "platform/core/World.h"

#include <algorithm>
#include <span>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ResourceLibrary.h"

namespace eng {

World::World(Services services)
    : services_(std::move(services)),
      tasks_(clock_),
      physics_(std::make_unique<Physics>(*this)),
      resources_(std::make_unique<ResourceLibrary>()) {}

World::~World() {
    // Deliver OnDisable/OnDestroy so statics held by components are released.
    DestroyTreesNow(Roots());
    tasks_.Clear();
    objects_.clear();
}

// ---------------------------------------------------------------------------------------
// Frame loop

void World::Step(float realDelta) {
    if (realDelta < 0.0f)
        realDelta = 0.0f;
    clock_.realDeltaTime = realDelta;
    clock_.deltaTime = realDelta * clock_.timeScale;
    clock_.realTime += realDelta;
    clock_.time += static_cast<double>(realDelta) * clock_.timeScale;
    ++clock_.frameCount;

    if (!pendingScene_.empty())
        ApplySceneLoad();
    if (!frameStartHooks_.empty()) {
        // A copy: a hook may add or remove hooks; one removed by an earlier hook is skipped.
        // The copy reuses the last frame's storage (a new list only for a hook that steps
        // the world itself).
        std::vector<std::pair<int, std::function<void()>>> nested;
        auto& hooks = inHookPass_ ? nested : hookPass_;
        hooks.assign(frameStartHooks_.begin(), frameStartHooks_.end());
        struct Pass {
            bool& flag;
            const bool outer = !flag;
            explicit Pass(bool& f) : flag(f) { flag = true; }
            ~Pass() {
                if (outer)
                    flag = false;
            }
        } pass(inHookPass_);
        for (const auto& hook : hooks) {
            const bool live = std::any_of(frameStartHooks_.begin(), frameStartHooks_.end(),
                                          [&](const auto& h) { return h.first == hook.first; });
            if (live)
                hook.second();
        }
        hooks.clear();  // what the copies hold goes now, as it did with a list of the frame's own
    }
    dispatcher_.Drain();
    physics_->Step();
    StartPending();
    UpdateAll();
    tasks_.Tick();
    ApplyRemovals();
    if (!pendingScene_.empty())
        ApplySceneLoad();
    input_.EndFrame();
}

int World::AddFrameStartHook(std::function<void()> hook) {
    frameStartHooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void World::RemoveFrameStartHook(int id) {
    std::erase_if(frameStartHooks_, [id](const auto& h) { return h.first == id; });
}

size_t World::StartPending() {
    if (unstarted_.empty())
        return 0;
    // A copy: a Start may make other components live (they wait for the next pass) or remove
    // objects.
    std::vector<Ref<Component>> pending;
    pending.reserve(unstarted_.size());
    for (Component* c : unstarted_) {
        const GameObject* o = c->gameObject_;
        if (!c->started_ && !o->destroyed() && !o->dormant_ && o->activeInHierarchy())
            pending.emplace_back(c);
    }
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_ || !c->live_ || c->gameObject().destroyed())
            continue;
        c->started_ = true;
        if (c->updates_)
            ComponentIndex::InsertInOrder(updaters_, c);
        c->Start();
    }
    // The started ones leave the list together (a scene starts a thousand at once).
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
    return pending.size();
}

void World::StartLoadedScene() {
    // Objects created by a Start (the cars of the town) start in the next pass.
    for (int pass = 0; pass < 8 && StartPending() > 0; ++pass) {
    }
}

void World::UpdateAll() {
    // A live component is enabled on a shown object that is not being built (OnDisable is
    // delivered the moment that stops), so only a removal queued this frame is left to test,
    // and the object itself is looked at only while one is. The updaters are all live (one
    // leaves the list when it stops being), so without a removal the pass is a plain copy.
    // Either way the list keeps its capacity: no allocation in a frame.
    if (markedDestroyed_ == 0) {
        updatePass_.assign(updaters_.begin(), updaters_.end());
    } else {
        updatePass_.clear();
        for (Component* c : updaters_) {
            if (c->live_ && !c->gameObject_->destroyed())
                updatePass_.push_back(c);
        }
    }
    inUpdatePass_ = true;
    for (size_t i = 0; i < updatePass_.size(); ++i) {
        Component* c = updatePass_[i];
        if (c && c->live_ && (markedDestroyed_ == 0 || !c->gameObject().destroyed()))
            c->Update();
    }
    inUpdatePass_ = false;
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void World::Deliver(Component* c, bool nowLive) {
    if (c->live_ == nowLive)
        return;
    c->live_ = nowLive;
    if (!c->started_)
        nowLive ? ComponentIndex::InsertInOrder(unstarted_, c)
                : ComponentIndex::Erase(unstarted_, c);
    else if (!nowLive)
        ComponentIndex::Erase(updaters_, c);
    else if (c->updates_)
        ComponentIndex::InsertInOrder(updaters_, c);
    if (nowLive) {
        c->OnEnable();
    } else {
        tasks_.StopAll(c);
        c->OnDisable();
    }
}

void World::Wake(GameObject* o) {
    if (o->dormant_ || !o->activeInHierarchy())
        return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !o->destroyed() && o->activeInHierarchy())
            Deliver(c, true);
    }
    const std::vector<GameObject*> kids = o->children_;
    for (GameObject* child : kids) {
        if (child->active_)
            Wake(child);
    }
}

void World::EnableTree(GameObject* o) {
    Wake(o);
}

void World::DisableTree(GameObject* o) {
    // By index: an OnDisable may add components. An OnDisable that shows the object again
    // has re-enabled the whole tree; disabling the rest would leave it shown but dead.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        if (o->activeInHierarchy() && !o->destroyed())
            return;
        Deliver(o->components_[i].get(), false);
    }
    const std::vector<GameObject*> kids = o->children_;
    for (GameObject* child : kids)
        DisableTree(child);
}

void World::Activate(GameObject* o) {
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->dormant_ = false;
        for (GameObject* c : g->children_)
            stack.push_back(c);
    }
    if (o->activeInHierarchy())
        Wake(o);
}

void World::OnActiveChanged(GameObject* o, bool nowActive) {
    if (o->dormant_)
        return;
    if (nowActive)
        EnableTree(o);
    else
        DisableTree(o);
}

void World::OnComponentAdded(Component* c) {
    index_.Add(c);
    GameObject& o = c->gameObject();
    if (o.dormant_ || !o.activeInHierarchy())
        return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !o.destroyed())
        Deliver(c, true);
}

void World::OnComponentEnabledChanged(Component* c) {
    GameObject& o = c->gameObject();
    if (o.dormant_ || !o.activeInHierarchy() || !c->awoken_)
        return;
    Deliver(c, c->enabled_ && !o.destroyed());
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateDormant(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* o = objects_.back().get();
    o->serial_ = nextSerial_++;
    AddName(o);
    o->dormant_ = true;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->RefreshShown();
    }
    return o;
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    GameObject* o = CreateDormant(name, parent);
    o->dormant_ = false;
    return o;
}

void World::Destroy(GameObject* object, double delay) {
    if (!object)
        return;
    if (delay <= 0.0) {
        object->MarkDestroyed();
        removals_.push_back({object, clock_.time});
    } else {
        removals_.push_back({object, clock_.time + delay});
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object)
        object->root()->persistent_ = true;
}

GameObject* World::Instantiate(const std::string& path, const Placement& at) {
    return resources_->Instantiate(*this, path, at);
}

void World::UnloadUnusedAssets() {
    resources_->UnloadUnused();
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->parent_)
            roots.push_back(o.get());
    }
    return roots;
}

std::vector<GameObject*> World::FindAllByName(const std::string& name) const {
    std::vector<GameObject*> shown, hidden;
    const auto named = byName_.find(name);
    if (named == byName_.end())
        return shown;
    for (GameObject* o : named->second) {
        if (o->destroyed())
            continue;
        (o->activeInHierarchy() ? shown : hidden).push_back(o);
    }
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    return shown;
}

GameObject* World::Find(const std::string& name) const {
    const auto named = byName_.find(name);
    if (named == byName_.end())
        return nullptr;
    for (GameObject* o : named->second) {
        if (!o->destroyed() && o->activeInHierarchy())
            return o;
    }
    return nullptr;
}

void World::AddName(GameObject* object) {
    std::vector<GameObject*>& named = byName_[object->name_];
    // Creation order, also for an object renamed after others of its new name were made.
    const auto at = std::upper_bound(
        named.begin(), named.end(), object,
        [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    named.insert(at, object);
}

void World::RemoveName(GameObject* object) {
    const auto named = byName_.find(object->name_);
    if (named == byName_.end())
        return;
    std::erase(named->second, object);
    if (named->second.empty())
        byName_.erase(named);
}

void World::DestroyNow(GameObject* root) {
    DestroyTreesNow({root});
}

void World::DestroyTreesNow(const std::vector<GameObject*>& roots) {
    // Each tree hears its hooks in turn, as if it went alone; the lists are swept once for all
    // of them (a scene unload removes dozens of roots, and each sweep walks every list). Refs
    // to a tree read as null as soon as its turn is over, as they would once it was gone.
    std::vector<GameObject*> tree;
    for (GameObject* root : roots) {
        if (root->removing_)
            continue;
        const size_t first = tree.size();
        tree.push_back(root);
        for (size_t i = first; i < tree.size(); ++i) {
            for (GameObject* c : tree[i]->children_)
                tree.push_back(c);
        }
        const auto own = [&] { return std::span(tree).subspan(first); };
        for (GameObject* o : own())
            o->MarkDestroyed();
        DisableTree(root);
        for (GameObject* o : own()) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                if (o->components_[i]->awoken_)
                    o->components_[i]->OnDestroy();
            }
        }
        // After every OnDestroy: a task or delayed call started there must not outlive its
        // owner.
        for (GameObject* o : own()) {
            for (const auto& c : o->components_) {
                tasks_.StopAll(c.get());
                tasks_.CancelInvokes(c.get());
            }
        }
        if (root->parent_)
            root->parent_->RemoveChild(root);
        root->parent_ = nullptr;
        root->ForgetWorldTransform();
        root->RefreshShown();
        for (GameObject* o : own()) {
            o->removing_ = true;
            RemoveName(o);
            o->ExpireRefs();
            for (const auto& c : o->components_)
                c->ExpireRefs();
        }
    }
    if (tree.empty())
        return;
    index_.RemoveRemoved();
    ComponentIndex::EraseRemoved(updaters_);
    ComponentIndex::EraseRemoved(unstarted_);
    if (inUpdatePass_) {
        for (Component*& c : updatePass_) {
            if (c && c->gameObject_->removing_)
                c = nullptr;
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removing_; });
}

void World::DiscardUnbuilt(GameObject* root) {
    if (root)
        DestroyNow(root);
}

void World::ApplyRemovals() {
    // Removals may queue further removals (OnDestroy handlers); loop until settled.
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<Ref<GameObject>> due;
        std::erase_if(removals_, [&](const PendingRemoval& r) {
            if (!r.object)
                return true;
            if (clock_.time + Clock::kEpsilon >= r.dueTime) {
                due.push_back(r.object);
                return true;
            }
            return false;
        });
        if (due.empty())
            return;
        for (auto& ref : due) {
            if (GameObject* o = ref.get())
                DestroyNow(o);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Scenes

void World::LoadScene(const std::string& name) {
    pendingScene_ = name;
}

void World::LoadSceneNow(const std::string& name) {
    pendingScene_ = name;
    ApplySceneLoad();
}

void World::ApplySceneLoad() {
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::vector<GameObject*> unloaded = Roots();
    std::erase_if(unloaded, [](const GameObject* root) { return root->persistent_; });
    DestroyTreesNow(unloaded);
    std::erase_if(removals_, [](const PendingRemoval& r) { return !r.object; });
    activeScene_ = name;
    resources_->BuildScene(*this, name);
    StartLoadedScene();
    Log::Info("Scene loaded: " + name);
}

std::string World::FirstScene() const {
    return resources_->FirstScene();
}

std::vector<Component*> World::Shown(const std::vector<Component*>& list) const {
    std::vector<Component*> out;
    out.reserve(list.size());
    for (Component* c : list) {
        if (Findable(*c, false))
            out.push_back(c);
    }
    return out;
}

void World::SendApplicationFocus(bool hasFocus) {
    // Those shown as the call begins; each is asked again as its turn comes, since a handler
    // may hide or disable others.
    for (Component* c : Shown(index_.FocusHandlers())) {
        if (c->isActiveAndEnabled())
            c->OnApplicationFocus(hasFocus);
    }
}

void World::SendApplicationPause(bool paused) {
    for (Component* c : Shown(index_.PauseHandlers())) {
        if (c->isActiveAndEnabled())
            c->OnApplicationPause(paused);
    }
}

}  // namespace eng
