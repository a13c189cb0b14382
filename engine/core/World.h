#pragma once
// Owns every scene object and drives the component lifecycle: creation, enabling, start, the
// per-step lists, deferred destruction, instantiation and scene changes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace eng {

class World {
public:
    World();
    ~World();
    static World& Get();  // the running world
    static World* TryGet();

    // Objects
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    GameObject* Instantiate(GameObject* original, const Vector3* position = nullptr,
                            const Quaternion* rotation = nullptr, Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) {
        return Instantiate(original, &position, &rotation, parent);
    }
    GameObject* Instantiate(GameObject* original, Transform* parent) {
        return Instantiate(original, nullptr, nullptr, parent);
    }
    template <class T>
    T* Instantiate(T* originalComponent, const Vector3& position, const Quaternion& rotation,
                   Transform* parent = nullptr);
    void Destroy(Object* o, float delay = 0.0f);
    void DestroyImmediate(Object* o);
    void MarkPersistent(GameObject* o);

    // Lookups across live scenes.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
    GameObject* Find(std::string_view name);  // active objects only, by name or path

    // Scenes
    Scene* ActiveScene() const { return _activeScene; }
    Scene* PersistentScene() const { return _persistent.get(); }
    Scene* TemplateStore() const { return _templates.get(); }
    Scene* CreateScene(std::string name);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    // Requests a load at the end of the frame; a single load replaces every normal scene.
    void LoadScene(std::string name, bool additive = false);
    void UnloadScene(std::string name);
    // Loads now (used at boot and by tests); throws on a bad file.
    Scene* LoadSceneNow(const std::string& name, bool additive = false);
    // Finds scene files by name; the default looks under the asset folder's scenes/.
    void SetSceneResolver(std::function<std::string(const std::string&)> resolver) { _resolver = std::move(resolver); }
    std::string ResolveScenePath(const std::string& name) const;
    GameObject* LoadTemplate(const std::string& path);  // cached

    // Frame-driven steps (the engine's frame loop calls these).
    void RunPendingStarts();
    void RunStep(StepKind kind);
    void FlushDestroyed();
    void ProcessSceneRequests();
    void TickDelayedDestroys(double gameTime);

    const std::vector<std::pair<std::string, GameObject*>>& TemplateCache() const { return _templateCache; }
    size_t LiveObjectCount() const;
    size_t ObjectCount() const { return _objects.size(); }
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& o : _objects)
            if (o && o->Alive()) f(*o);
    }

    // Lifecycle hooks for the engine (called from GameObject/Component)
    void OnParentChanged(GameObject& o, bool wasActive);
    void SetObjectActive(GameObject& o, bool active);
    void SetComponentEnabled(Component& c, bool enabled);
    void AttachComponent(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& type);

    // Notified when any object tree is about to be destroyed (subsystems drop their entries).
    std::function<void(Component&)> onComponentDestroyed;
    // Raised after a scene file has loaded and its objects were created and enabled.
    Event<Scene&> OnSceneLoaded;

private:
    friend class SceneLoader;
    void Activate(GameObject& o);    // creation + enabling for a tree becoming active
    // Activate for trees just loaded or instantiated: the engine's own components register first.
    void ActivateLoaded(const std::vector<GameObject*>& roots);
    void RegisterEngineComponents(GameObject& root);
    // A detached deep copy (no scene, nothing created); `made` lists every copied object.
    GameObject* CopyTree(GameObject& original, std::vector<GameObject*>& made);
    void Deactivate(GameObject& o);  // disabling for a tree leaving the active hierarchy
    void CreateAndEnable(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RetireTree(GameObject& o);
    void DestroyNow(GameObject& o);
    void NotifyBeforeDestroy(GameObject& o);
    void DestroyComponentNow(Component& c);
    void AdoptObject(std::unique_ptr<GameObject> o, Scene* scene);
    void AddRoot(Scene* s, GameObject* o);
    void RemoveRoot(GameObject* o);
    void UnloadNow(Scene* s);
    void CompactLists();

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _templates;
    Scene* _activeScene = nullptr;
    std::vector<Component*> _lists[3];
    bool _listsDirty[3] = {false, false, false};
    int _iterating = 0;
    std::vector<Component*> _pendingStart;
    std::vector<Transform*> _walk;  // children of the (de)activation walk in progress, every level
    struct PendingDestroy {
        Object* object;
        uint32_t slot, generation;
        bool Exists() const { return ObjectTable::Exists(slot, generation); }
    };
    std::vector<PendingDestroy> _pendingDestroy;
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<DelayedDestroy> _delayedDestroy;
    struct SceneRequest {
        std::string name;
        bool additive;
        bool unload;
    };
    std::vector<SceneRequest> _sceneRequests;
    std::function<std::string(const std::string&)> _resolver;
    std::vector<std::pair<std::string, GameObject*>> _templateCache;
    std::vector<std::string> _loadingTemplates;  // nested template loads, outermost first
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    for (auto& o : _objects) {
        if (!o || !o->Alive() || !o->GetScene() || !o->GetScene()->IsLive()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (T* c = o->GetComponent<T>()) {
            if (!includeInactive) {
                if constexpr (std::is_base_of_v<Component, T>) {
                    if (!static_cast<Component*>(c)->Enabled()) continue;
                }
            }
            return c;
        }
    }
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    for (auto& o : _objects) {
        if (!o || !o->Alive() || !o->GetScene() || !o->GetScene()->IsLive()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        size_t before = out.size();
        o->GetComponents(out);
        if (!includeInactive) {
            if constexpr (std::is_base_of_v<Component, T>) {
                size_t w = before;
                for (size_t i = before; i < out.size(); ++i)
                    if (static_cast<Component*>(out[i])->Enabled()) out[w++] = out[i];
                out.resize(w);
            }
        }
    }
}

template <class T>
T* World::Instantiate(T* originalComponent, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!originalComponent) return nullptr;
    GameObject& src = originalComponent->gameObject();
    // Index of the component on its object, so the copy returns its twin.
    size_t idx = 0;
    for (size_t i = 0; i < src.Components().size(); ++i)
        if (src.Components()[i].get() == originalComponent) idx = i;
    GameObject* copy = Instantiate(&src, &position, &rotation, parent);
    return copy ? dynamic_cast<T*>(copy->Components()[idx].get()) : nullptr;
}

// Free helpers for game code.
inline void Destroy(Object* o, float delay = 0.0f) {
    if (o) World::Get().Destroy(o, delay);
}

}  // namespace eng
