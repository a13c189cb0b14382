#pragma once
// A scene object: name, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Type.h"

namespace eng {

class Scene;

namespace detail {
// A component type that declares its own type information (ENG_COMPONENT): the registry's base
// chain then lists every registered class it derives from, so a lookup compares types instead of
// casting. Interfaces and other classes fall back to dynamic_cast.
template <class T>
concept SelfTypedComponent = std::is_base_of_v<Component, T> && requires { &T::Type; } &&
                             std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>;
}  // namespace detail

// The component as a T, or null when it is not one.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (detail::SelfTypedComponent<T>) {
        const TypeInfo& type = c->Type();
        return &type == &TypeOf<T>() || type.IsA(TypeOf<T>()) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }

    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer != _layer) ++s_layerVersion;
        _layer = layer;
    }
    // Moves on whenever any object's layer changes (watchers of layers check it first).
    static uint64_t LayerVersion() { return s_layerVersion; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    // Marked as never moving (walls, floors): decals and other surface marks only go on these.
    bool IsStatic() const { return _static; }
    void SetStatic(bool s) { _static = s; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene* GetScene() const { return _scene; }
    bool IsPersistent() const;

    // Adds a component; its creation and enabling steps run now when the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), TypeOf<T>());
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (c->Alive())
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (c->Alive())
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = _transform; t; t = t->Parent()) {
            const GameObject& o = t->gameObject();
            if (!includeInactive && !o.ActiveInHierarchy() && &o != this) continue;
            if (auto* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        for (Transform* ch : _transform->Children()) {
            GameObject& o = ch->gameObject();
            if (!includeInactive && !o.ActiveSelf()) continue;
            if (auto* c = o.GetComponentInChildren<T>(includeInactive)) return c;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (Transform* ch : _transform->Children()) {
            GameObject& o = ch->gameObject();
            if (!includeInactive && !o.ActiveSelf()) continue;
            o.GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    void GetComponentsInParent(std::vector<T*>& out) const {
        for (const Transform* t = _transform; t; t = t->Parent()) t->gameObject().GetComponents(out);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Moves on whenever any object gains or loses a component, so caches of what an object's
    // components do (contact listeners, say) check one number instead of walking lists.
    static uint64_t ComponentsVersion() { return s_componentsVersion; }

    // Scene-file id, kept so a dump can write references back.
    const std::string& FileId() const { return _fileId; }
    void SetFileId(std::string id) { _fileId = std::move(id); }

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, const TypeInfo& type);

    static inline uint64_t s_componentsVersion = 1;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    static inline uint64_t s_layerVersion = 0;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _static = false;
    bool _destroying = false;
    Scene* _scene = nullptr;
    std::string _fileId;
    size_t _worldIndex = SIZE_MAX;
};

template <class T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return _object->GetComponentInParent<T>(inc); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return _object->GetComponentInChildren<T>(inc); }
template <class T> void Component::GetComponents(std::vector<T*>& out) const { _object->GetComponents(out); }
template <class T> void Component::GetComponentsInChildren(std::vector<T*>& out, bool inc) const {
    _object->GetComponentsInChildren(out, inc);
}

}  // namespace eng

// Setting types for Describe; last, so the object types are complete.
#include "engine/core/Serde.h"
