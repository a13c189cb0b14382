/*
 * Holds the game objects and runs the lives of their components. Activation walks an object tree,
 * calls OnCreate once and OnEnable, enters components in the step lists and queues OnStart;
 * RunStep passes over a component until RunPendingStarts has started it. Destroy only retires a
 * tree and queues it, and FlushDestroyed later runs the destruction steps and frees it. Scene
 * changes wait in a queue for ProcessSceneRequests in the same way. Instantiate copies a tree
 * detached from any scene, places it and then activates it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Invoke.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Task.h"

namespace eng {

namespace {
World* g_world = nullptr;
constexpr uint32_t kNoIndex = UINT32_MAX;

// One level of an (de)activation walk: a snapshot of the children on the shared stack, since a
// step may reparent them mid-walk. Deeper levels stack above it; the stack keeps its room, so a
// walk allocates nothing once it has grown.
struct ChildWalk {
    std::vector<Transform*>& stack;
    // Indexes, not iterators: deeper levels may grow the stack and move its storage.
    size_t begin, end;
    ChildWalk(std::vector<Transform*>& s, const Transform& t) : stack(s), begin(s.size()) {
        stack.insert(stack.end(), t.Children().begin(), t.Children().end());
        end = stack.size();
    }
    ~ChildWalk() { stack.resize(begin); }
};
}  // namespace

World::World() {
    _persistent = std::make_unique<Scene>("Persistent", Scene::Kind::Persistent);
    _templates = std::make_unique<Scene>("Templates", Scene::Kind::Templates);
    _scenes.push_back(std::make_unique<Scene>("Untitled", Scene::Kind::Normal));
    _activeScene = _scenes.back().get();
    g_world = this;
}

World::~World() {
    // Quit: every live component gets its disabling and destruction steps.
    for (auto& s : _scenes) UnloadNow(s.get());
    UnloadNow(_persistent.get());
    // Carries out what the destruction steps above queued; entries already freed with their scene
    // are skipped.
    FlushDestroyed();
    for (auto& o : _objects) {
        if (!o) continue;
        for (auto& c : o->_components) c->_created = false;  // template store: never created
    }
    _objects.clear();
    // A World made later may have taken the pointer over, and then it is left alone.
    if (g_world == this) g_world = nullptr;
}

// Needs a living World; callers that may run without one use TryGet and check for null.
World& World::Get() { return *g_world; }
World* World::TryGet() { return g_world; }

GameObject* World::CreateObject(std::string name, Scene* scene) {
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = o.get();
    AdoptObject(std::move(o), scene ? scene : _activeScene);
    AddRoot(raw->_scene, raw);
    return raw;
}

// Takes ownership only: the caller lists a root with AddRoot or links a child to its parent.
// _worldIndex is the object's place in _objects, which lets DestroyNow remove it without a search.
void World::AdoptObject(std::unique_ptr<GameObject> o, Scene* scene) {
    o->_scene = scene;
    o->_worldIndex = _objects.size();
    _objects.push_back(std::move(o));
}

void World::AddRoot(Scene* s, GameObject* o) {
    if (s) s->_roots.push_back(o);
}

void World::RemoveRoot(GameObject* o) {
    Scene* s = o->_scene;
    if (!s) return;
    auto& r = s->_roots;
    r.erase(std::remove(r.begin(), r.end(), o), r.end());
}

void World::MarkPersistent(GameObject* o) {
    if (!o) return;
    // Called on a child, this moves the entire tree from its root, so parents and children stay in
    // one scene.
    Transform* root = o->transform().Root();
    GameObject* r = &root->gameObject();
    if (r->_scene == _persistent.get()) return;
    // Must come before _scene changes, since RemoveRoot looks in the scene the object names.
    RemoveRoot(r);
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()._scene = _persistent.get();
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    AddRoot(_persistent.get(), r);
}

// ---- lifecycle ----

void World::AttachComponent(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& type) {
    Component* raw = c.get();
    // The links are set before CreateAndEnable, so OnCreate can already use the object and its
    // transform.
    raw->_object = &o;
    raw->_transform = o._transform;
    raw->_wants = type.wants;
    o._components.push_back(std::move(c));
    ++GameObject::s_componentsVersion;
    // On an inactive object no step runs yet; Activate makes up for it later.
    if (o.ActiveInHierarchy()) CreateAndEnable(*raw);
}

// May be called again for the same component: RegisterEngineComponents and Activate both reach the
// early ones, and the flags turn the second call into nothing.
void World::CreateAndEnable(Component& c) {
    if (!c._created) {
        // Set before the call, so that an activation started from inside OnCreate does not create
        // it twice.
        c._created = true;
        c.OnCreate();
    }
    // OnCreate may have destroyed the component, or already caused it to be enabled.
    if (c._destroying || c._enabledCalled) return;
    if (c._enabled && c._object->ActiveInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    // Records that an OnDisable is owed. It is set before OnEnable so that a component switching
    // itself off there is properly disabled again.
    c._enabledCalled = true;
    AddToLists(c);
    // OnStart runs once in a lifetime: a started component is not queued on a later enable, nor is
    // one that still waits in the queue.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c._enabledCalled = false;
    RemoveFromLists(c);
    c.OnDisable();
}

void World::AddToLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        // Bit k of _wants selects list k, so a value of 5 enters lists 0 and 2. The index check
        // keeps a component from being listed twice.
        if (!(c._wants & (1u << k)) || c._listIndex[k] != kNoIndex) continue;
        c._listIndex[k] = static_cast<uint32_t>(_lists[k].size());
        _lists[k].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c._listIndex[k] == kNoIndex) continue;
        // The slot is emptied rather than erased, because RunStep may be walking this list by
        // index; CompactLists closes the gap later.
        _lists[k][c._listIndex[k]] = nullptr;
        c._listIndex[k] = kNoIndex;
        _listsDirty[k] = true;
    }
}

// Closes the gaps while keeping the order: [a, null, b] becomes [a, b], and b's stored index goes
// from 2 to 1. It must not run while a list is being walked, so callers check _iterating first.
void World::CompactLists() {
    for (int k = 0; k < 3; ++k) {
        if (!_listsDirty[k]) continue;
        auto& l = _lists[k];
        size_t w = 0;
        for (size_t i = 0; i < l.size(); ++i) {
            if (!l[i]) continue;
            l[i]->_listIndex[k] = static_cast<uint32_t>(w);
            l[w++] = l[i];
        }
        l.resize(w);
        _listsDirty[k] = false;
    }
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c._enabled == enabled) return;
    c._enabled = enabled;
    // Before creation only the flag is kept; CreateAndEnable reads it when the time comes.
    if (c._destroying || !c._created) return;
    if (enabled) {
        if (c._object->ActiveInHierarchy() && !c._enabledCalled) EnableComponent(c);
    } else if (c._enabledCalled) {
        DisableComponent(c);
    }
}

void World::SetObjectActive(GameObject& o, bool active) {
    if (o._activeSelf == active) return;
    bool parentActive = o._transform->Parent() ? o._transform->Parent()->gameObject().ActiveInHierarchy()
                                               : (o._scene && o._scene->IsLive());
    o._activeSelf = active;
    // Below an inactive parent, or in a scene that is not live, only the object's own flag changes
    // and no step runs.
    if (!parentActive || o._destroying) return;
    if (active) Activate(o);
    else Deactivate(o);
}

// SetParent passes the state from before the move. Steps run only when it differs, so a move
// between two active parents calls none.
void World::OnParentChanged(GameObject& o, bool wasActive) {
    bool now = o.ActiveInHierarchy();
    if (now == wasActive || o._destroying) return;
    if (now) Activate(o);
    else Deactivate(o);
}

void World::Activate(GameObject& o) {
    // Components added during a step are visited too: index, not iterator.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._destroying) continue;
        if (!o.ActiveInHierarchy()) return;  // a step turned it off again
        CreateAndEnable(c);
    }
    // The children are listed only after the object's own components have run, so children added
    // by those steps are included.
    ChildWalk walk(_walk, *o._transform);
    for (size_t i = walk.begin; i < walk.end; ++i) {
        GameObject& g = _walk[i]->gameObject();
        // The parent is tested again for each child, since an earlier child's step may have turned
        // it off.
        if (g._activeSelf && !g._destroying && o.ActiveInHierarchy()) Activate(g);
    }
}

void World::RegisterEngineComponents(GameObject& root) {
    // Objects below an inactive one are never created, so they are skipped here too.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->_activeSelf || g->_destroying || !g->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component& c = *g->_components[i];
            if (!c._destroying && c.Type().registersEarly) CreateAndEnable(c);
        }
        const auto& children = g->_transform->Children();
        // Pushed in reverse so that the stack hands them back in sibling order, each parent before
        // its children.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

void World::ActivateLoaded(const std::vector<GameObject*>& roots) {
    // Two separate passes, so the early components of all the roots are in place before the first
    // root's other components are created.
    for (GameObject* r : roots)
        if (r->Alive() && r->ActiveInHierarchy()) RegisterEngineComponents(*r);
    // Alive is asked again because a step of an earlier root may have destroyed this one.
    for (GameObject* r : roots)
        if (r->Alive() && r->ActiveInHierarchy()) Activate(*r);
}

void World::Deactivate(GameObject& o) {
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._enabledCalled) DisableComponent(c);
        // Routines stop on every component here, including those that were not enabled.
        Routines::StopAll(&c);
    }
    ChildWalk walk(_walk, *o._transform);
    for (size_t i = walk.begin; i < walk.end; ++i) {
        GameObject& g = _walk[i]->gameObject();
        // A child that is off itself has had its disabling steps already.
        if (g._activeSelf) Deactivate(g);
    }
}

void World::RunPendingStarts() {
    // Starts queued by other starts run in the same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        // Emptied when a queued component was destroyed before its start.
        if (!c) continue;
        // Cleared before the checks below: a component found disabled is dropped from the queue,
        // and EnableComponent can then queue it again.
        c->_startQueued = false;
        if (c->_destroying || c->_started || !c->_enabledCalled) continue;
        c->_started = true;
        c->OnStart();
    }
    _pendingStart.clear();
}

void World::RunStep(StepKind kind) {
    int k = static_cast<int>(kind);
    auto& list = _lists[k];
    // A count rather than a flag, so that a nested step leaves compaction to the outermost one.
    ++_iterating;
    // The length is fixed up front: components listed during this step first run in the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Skips emptied slots, and components enabled after the last RunPendingStarts, so OnStart
        // comes before any step.
        if (!c || !c->_started || c->_destroying) continue;
        switch (kind) {
            case StepKind::Physics: c->OnPhysicsStep(); break;
            case StepKind::Frame: c->OnFrame(); break;
            case StepKind::Late: c->OnLateFrame(); break;
            default: break;
        }
    }
    --_iterating;
    if (_iterating == 0) CompactLists();
}

// ---- destruction ----

void World::RetireTree(GameObject& o) {
    // Only marks the tree and retires its entries; no step runs and nothing is freed until
    // DestroyNow.
    o._destroying = true;
    for (auto& c : o._components) {
        c->_destroying = true;
        ObjectTable::Retire(c.get());
    }
    ObjectTable::Retire(&o);
    for (Transform* ch : o._transform->Children()) RetireTree(ch->gameObject());
}

void World::NotifyBeforeDestroy(GameObject& o) {
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        // Runs while the tree is still unretired, which is why Destroy calls this before
        // RetireTree.
        if ((c._wants & kWantsBeforeDestroy) && c._created && !c._destroying) c.OnBeforeDestroy();
    }
    // By index: a step may take children out of the list.
    const auto& children = o._transform->Children();
    for (size_t i = 0; i < children.size();) {
        Transform* ch = children[i];
        NotifyBeforeDestroy(ch->gameObject());
        // If the child left the list, its successor has moved into its place: when a leaves [a,
        // b], b is now at 0 and is visited next.
        if (i < children.size() && children[i] == ch) ++i;
    }
}

void World::Destroy(Object* o, float delay) {
    if (!o || !o->Alive()) return;
    if (delay > 0.0f) {
        // The due time is in game time, so the wait stretches with the time scale. A zero or
        // negative delay falls through and acts at once.
        _delayedDestroy.push_back({Ref<Object>(o), Time::GameTime() + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->_destroying) return;
        NotifyBeforeDestroy(*go);
        if (go->_destroying) return;  // a step destroyed it already
        RetireTree(*go);
        // Slot and generation go along with the raw pointer, so FlushDestroyed can ask whether the
        // object still exists before following it.
        _pendingDestroy.push_back({go, go->Slot(), go->Generation()});
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a transform is not allowed; destroy its object instead.");
            return;
        }
        if (c->_destroying) return;
        c->_destroying = true;
        ObjectTable::Retire(c);
        _pendingDestroy.push_back({c, c->Slot(), c->Generation()});
    } else {
        // Other objects are only retired; nothing is queued to free them.
        ObjectTable::Retire(o);
    }
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->_destroying) RetireTree(*go);
        // Unlike Destroy, this sends no OnBeforeDestroy and does not wait for the flush: the
        // object is freed on return, and raw pointers to it dangle.
        DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        c->_destroying = true;
        ObjectTable::Retire(c);
        DestroyComponentNow(*c);
    }

}

void World::TickDelayedDestroys(double gameTime) {
    if (_delayedDestroy.empty()) return;
    for (size_t i = 0; i < _delayedDestroy.size();) {
        auto& d = _delayedDestroy[i];
        if (!d.target) {
            _delayedDestroy.erase(_delayedDestroy.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The margin absorbs rounding: an entry due at 2.0 already goes at 1.9999995.
        if (gameTime + 1e-6 >= d.due) {
            Object* t = d.target.Get();
            // Erased before the call, because steps run by Destroy may add delayed entries and
            // move the storage that d refers to. The index stays, since the next entry has slid
            // into it.
            _delayedDestroy.erase(_delayedDestroy.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(t);
            continue;
        }
        ++i;
    }
}

static void StopComponent(Component& c) {
    // Ends the work still tied to the component, so that no routine or delayed call reaches it
    // once it is freed.
    Routines::StopAll(&c);
    Invokes::CancelAll(&c);
    CancelDestroyToken(c);
}

void World::DestroyComponentNow(Component& c) {
    GameObject& o = *c._object;
    // Disabling comes before destruction, so an enabled component gets OnDisable and then
    // OnDestroy.
    if (c._enabledCalled) DisableComponent(c);
    StopComponent(c);
    if (c._created) c.OnDestroy();
    if (onComponentDestroyed) onComponentDestroyed(c);
    // Otherwise RunPendingStarts would follow a pointer to freed memory.
    for (Component*& p : _pendingStart)
        if (p == &c) p = nullptr;
    RemoveFromLists(c);
    auto& v = o._components;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].get() == &c) {
            // This frees the component, so c must not be used from here on.
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            ++GameObject::s_componentsVersion;
            break;
        }
    }
}

void World::DestroyNow(GameObject& o) {
    // Rounds until nothing new turns up: what a step adds below the tree (an object, a component)
    // goes with it, steps included, instead of being freed while still registered.
    std::vector<GameObject*> order;
    for (bool fresh = true; fresh;) {
        fresh = false;
        // Listed afresh each round, level by level, so a parent stands before its children.
        order.assign(1, &o);
        for (size_t i = 0; i < order.size(); ++i)
            for (Transform* ch : order[i]->_transform->Children()) order.push_back(&ch->gameObject());
        // Disabling steps for whatever is still enabled, then destruction steps, parents first.
        for (GameObject* g : order) {
            // Catches objects that a step added below the tree after it was retired.
            if (!g->_destroying) RetireTree(*g);
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component& c = *g->_components[i];
                if (!c._destroyStepsRun && c._enabledCalled) DisableComponent(c);
            }
        }
        for (GameObject* g : order) {
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component& c = *g->_components[i];
                if (c._destroyStepsRun) continue;
                // Any component handled asks for another round. The last round therefore finds
                // nothing to do, and its order lists the complete tree for freeing.
                fresh = true;
                c._destroyStepsRun = true;
                StopComponent(c);
                if (c._created) {
                    c._created = false;
                    c.OnDestroy();
                }
                if (onComponentDestroyed) onComponentDestroyed(c);
                RemoveFromLists(c);
                for (Component*& p : _pendingStart)
                    if (p == &c) p = nullptr;
            }
        }
    }
    // Detach the root and free the whole tree.
    Transform& t = o.transform();
    if (t._parent) {
        auto& sib = t._parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t._parent = nullptr;
    } else {
        RemoveRoot(&o);
    }
    // Backwards, so children are freed before their parents.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        size_t idx = g->_worldIndex;
        if (idx < _objects.size() && _objects[idx].get() == g) {
            std::unique_ptr<GameObject> dead = std::move(_objects[idx]);
            // The last object fills the gap: removing a from [a, b, c] gives [c, b], and c's
            // _worldIndex becomes 0. The order of _objects is therefore not kept.
            if (idx != _objects.size() - 1) {
                _objects[idx] = std::move(_objects.back());
                _objects[idx]->_worldIndex = idx;
            }
            _objects.pop_back();
            // The children are gone by now, so their pointers are dropped before the object itself
            // is freed.
            dead->_transform->_children.clear();
            dead.reset();
        }
    }
}

void World::FlushDestroyed() {
    while (!_pendingDestroy.empty()) {
        std::vector<PendingDestroy> batch;
        // Steps may queue more while the batch runs; those entries land in the emptied list and go
        // in the next turn.
        batch.swap(_pendingDestroy);
        // Objects first: a component whose object goes in the same batch goes with it.
        for (const PendingDestroy& p : batch) {
            if (!p.Exists()) continue;  // freed already (scene unload, immediate destroy, an ancestor)
            if (auto* go = dynamic_cast<GameObject*>(p.object)) DestroyNow(*go);
        }
        for (const PendingDestroy& p : batch) {
            if (!p.Exists()) continue;
            if (auto* c = dynamic_cast<Component*>(p.object)) DestroyComponentNow(*c);
        }
    }
    if (_iterating == 0) CompactLists();
}

size_t World::LiveObjectCount() const {
    size_t n = 0;
    for (auto& o : _objects)
        if (o && o->Alive() && o->_scene && o->_scene->IsLive()) ++n;
    return n;
}

GameObject* World::Find(std::string_view name) {
    auto slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& o : _objects) {
        // Inactive objects are passed over. Among equal names the first in _objects wins, and that
        // order can change whenever an object is freed.
        if (!o || !o->Alive() || !o->ActiveInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->Name() == name) return o.get();
        } else if (!o->transform().Parent() && o->Name() == first) {
            if (Transform* t = o->transform().Find(name.substr(slash + 1)))
                if (t->gameObject().ActiveInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

// ---- instantiate ----

namespace {
// Filled while the tree is built and read when the fields are copied, so references inside the
// tree point to the copies.
class TreeCopy : public CopyContext {
public:
    std::unordered_map<Object*, Object*> map;
    Object* Remap(Object* o) override {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};
}  // namespace

GameObject* World::CopyTree(GameObject& original, std::vector<GameObject*>& made) {
    TreeCopy ctx;
    std::vector<std::pair<GameObject*, GameObject*>> pairs;  // source, copy
    // Built detached (no scene), so no lifecycle step runs until it is complete.
    std::function<GameObject*(GameObject&, Transform*)> build = [&](GameObject& src, Transform* into) {
        auto o = std::make_unique<GameObject>(src.Name());
        GameObject* g = o.get();
        AdoptObject(std::move(o), nullptr);
        g->_layer = src._layer;
        g->_tag = src._tag;
        g->_activeSelf = src._activeSelf;
        g->_static = src._static;
        g->_fileId = src._fileId;
        Transform& t = *g->_transform;
        // Written directly rather than through Assign, so the version counts and Invalidate below
        // have to be done by hand.
        t._localPosition = src._transform->_localPosition;
        t._localRotation = src._transform->_localRotation;
        t._localScale = src._transform->_localScale;
        ++Transform::s_scaleVersion;
        ++GameObject::s_layerVersion;
        if (into) {
            t._parent = into;
            into->_children.push_back(&t);
        }
        t.Invalidate();
        ctx.map[&src] = g;
        ctx.map[src._transform] = g->_transform;
        for (auto& c : src._components) {
            if (c.get() == src._transform) continue;
            const TypeInfo& type = c->Type();
            if (!type.create) {
                Log::Error("Instantiate: component type {} cannot be created.", type.name);
                continue;
            }
            std::unique_ptr<Object> made = type.create();
            auto* nc = static_cast<Component*>(made.release());
            nc->_object = g;
            nc->_transform = g->_transform;
            nc->_wants = type.wants;
            nc->_enabled = c->_enabled;
            g->_components.emplace_back(nc);
            ++GameObject::s_componentsVersion;
            ctx.map[c.get()] = nc;
        }
        pairs.emplace_back(&src, g);
        for (Transform* ch : src._transform->Children()) build(ch->gameObject(), &t);
        return g;
    };
    GameObject* root = build(original, nullptr);
    // Fields are copied in a second pass, since one in the first object may refer to an object
    // built last, and Remap needs the finished map.
    for (auto& [src, dst] : pairs) {
        // Index 0 is left out on both sides. j moves on only for types that could be created: with
        // B lacking a factory, [T, A, B, C] was copied as [T, A, C], and C at 3 pairs with C at 2.
        for (size_t i = 1, j = 1; i < src->_components.size() && j < dst->_components.size(); ++i) {
            Component* sc = src->_components[i].get();
            if (!sc->Type().create) continue;
            Component* dc = dst->_components[j++].get();
            sc->Type().ForEachField([&](const FieldInfo& f) { f.copy(sc, dc, ctx); });
        }
        made.push_back(dst);
    }
    return root;
}

GameObject* World::Instantiate(GameObject* original, const Vector3* position, const Quaternion* rotation,
                               Transform* parent) {
    if (!original || !original->Alive()) {
        Log::Error("Instantiate: the object to copy is missing.");
        return nullptr;
    }
    // A copy placed under a parent joins the parent's scene, not the active one.
    Scene* scene = parent ? parent->gameObject()._scene : _activeScene;
    std::vector<GameObject*> all;
    GameObject* root = CopyTree(*original, all);
    // Place it, then bring it to life.
    for (GameObject* g : all) g->_scene = scene;
    if (parent) {
        // Linked by hand: this keeps the copied local pose, and SetParent would call
        // OnParentChanged, which could run steps before the object is placed.
        root->_transform->_parent = parent;
        parent->_children.push_back(root->_transform);
        root->_transform->Invalidate();
    } else {
        AddRoot(scene, root);
    }
    // Position and rotation are in world space even under a parent; a null one leaves the
    // original's local value.
    if (position) root->_transform->SetPosition(*position);
    if (rotation) root->_transform->SetRotation(*rotation);
    ActivateLoaded({root});
    return root;
}

// ---- scenes ----

Scene* World::CreateScene(std::string name) {
    // The new scene does not become the active one. The returned pointer stays valid when _scenes
    // grows, because the list holds owning pointers.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), Scene::Kind::Normal));
    return _scenes.back().get();
}

// Only queued, so a step can ask for a scene change without its own objects being freed under it.
void World::LoadScene(std::string name, bool additive) { _sceneRequests.push_back({std::move(name), additive, false}); }
void World::UnloadScene(std::string name) { _sceneRequests.push_back({std::move(name), false, true}); }

std::string World::ResolveScenePath(const std::string& name) const {
    if (_resolver) return _resolver(name);
    // Without a resolver, the name "level1" asks for "scenes/level1.json".
    return Paths::AssetPath("scenes/" + name + ".json");
}

void World::UnloadNow(Scene* s) {
    s->_unloading = true;
    // A destruction step may still put objects in it; they go with it.
    while (!s->_roots.empty()) {
        std::vector<GameObject*> roots;
        // Taken out first, because destroying a root also edits the scene's list.
        roots.swap(s->_roots);
        for (GameObject* r : roots) {
            if (!r->_destroying) RetireTree(*r);
            DestroyNow(*r);
        }
    }
}

Scene* World::LoadSceneNow(const std::string& name, bool additive) {
    std::string path = ResolveScenePath(name);
    // Read and check the whole file first: a missing or broken scene leaves the current one playing.
    SceneLoader loader(*this);
    loader.Prepare(path);
    auto owned = std::make_unique<Scene>(name, Scene::Kind::Normal);
    Scene* scene = owned.get();
    scene->_path = path;
    if (!additive) {
        // Objects made by destruction steps while the old scenes go belong to the new one.
        std::vector<std::unique_ptr<Scene>> old;
        old.swap(_scenes);
        _scenes.push_back(std::move(owned));
        _activeScene = scene;
        for (auto& s : old) UnloadNow(s.get());
    } else {
        _scenes.push_back(std::move(owned));
        if (!_activeScene) _activeScene = scene;
    }
    loader.Commit(scene);
    OnSceneLoaded.Raise(*scene);
    return scene;
}

void World::ProcessSceneRequests() {
    while (!_sceneRequests.empty()) {
        std::vector<SceneRequest> reqs;
        // Requests made while these run are handled in the next turn of the outer loop, within the
        // same call.
        reqs.swap(_sceneRequests);
        for (auto& r : reqs) {
            if (r.unload) {
                for (size_t i = 0; i < _scenes.size(); ++i) {
                    // The first scene of that name goes; an unknown name is passed over silently.
                    if (_scenes[i]->Name() != r.name) continue;
                    // Taken out of _scenes before its steps run, since they may add scenes and
                    // shift the list.
                    std::unique_ptr<Scene> dying = std::move(_scenes[i]);
                    _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
                    // The next active scene is chosen first, so objects made while it unloads land there.
                    if (_activeScene == dying.get()) {
                        if (_scenes.empty())
                            _scenes.push_back(std::make_unique<Scene>("Untitled", Scene::Kind::Normal));
                        _activeScene = _scenes.front().get();
                    }
                    UnloadNow(dying.get());
                    break;
                }
                continue;
            }
            // A failure is logged and the remaining requests still run.
            try {
                LoadSceneNow(r.name, r.additive);
                Log::Info("Scene {} loaded", r.name);
            } catch (const std::exception& e) {
                Log::Error("Scene {} failed to load: {}; the current scene stays", r.name, e.what());
            }
        }
    }
}

GameObject* World::LoadTemplate(const std::string& path) {
    // A cached template that is no longer alive is loaded again.
    for (auto& [p, o] : _templateCache)
        if (p == path && o && o->Alive()) return o;
    // Kept while it loads, so an instance of a template inside itself is refused.
    struct Loading {
        std::vector<std::string>& list;
        ~Loading() { list.pop_back(); }
    };
    _loadingTemplates.push_back(path);
    // The guard also removes the path when loading throws, so a failed template can be tried
    // again.
    Loading loading{_loadingTemplates};
    SceneLoader loader(*this);
    GameObject* root = loader.LoadTemplate(path, _templates.get());
    _templateCache.emplace_back(path, root);
    return root;
}

}  // namespace eng
