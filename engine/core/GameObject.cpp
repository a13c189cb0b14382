/*
 * Builds an object together with its transform, works out whether it is active, and hands
 * activation and new components to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string name) {
    _name = std::move(name);
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    // Wired by hand rather than through Attach, so building an object needs no World.
    t->_object = this;
    t->_transform = t.get();
    t->_created = true;
    _components.push_back(std::move(t));
    ++s_componentsVersion;
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    const GameObject* g = this;
    while (true) {
        if (!g->_activeSelf) return false;
        Transform* p = g->_transform->Parent();
        // At the root, the scene has the last word: an object whose root has no scene counts as
        // inactive.
        if (!p) return g->_scene && g->_scene->IsLive();
        g = &p->gameObject();
    }
}

void GameObject::SetActive(bool active) { World::Get().SetObjectActive(*this, active); }

bool GameObject::IsPersistent() const { return _scene && _scene->GetKind() == Scene::Kind::Persistent; }

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    World::Get().AttachComponent(*this, std::move(c), type);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // The isComponent check is what makes the static_cast below valid.
    if (!type.create || !type.isComponent) return nullptr;
    std::unique_ptr<Object> o = type.create();
    auto* c = static_cast<Component*>(o.release());
    Attach(std::unique_ptr<Component>(c), type);
    return c;
}

}  // namespace eng
