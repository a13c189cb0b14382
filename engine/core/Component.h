#pragma once
// A behaviour attached to a scene object. The engine calls the lifecycle steps in this order:
// creation, enabling, start, per-step calls while enabled, disabling, destruction.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Type.h"

namespace eng {

class GameObject;
class Transform;
class World;
struct Collision;
class Collider;
class CancellationToken;
void CancelDestroyToken(Component& c);
struct RoutineHandle;
class Routine;

enum class StepKind : uint8_t { Physics = 0, Frame = 1, Late = 2, Count = 3 };
// Contact handlers a component type overrides (bits of TypeInfo::wants above the step kinds), so
// the physics layer raises only the events someone handles.
enum ContactWants : uint8_t {
    kWantsCollision = 1u << 3,      // enter or exit
    kWantsCollisionStay = 1u << 4,
    kWantsTrigger = 1u << 5,        // enter or exit
    kWantsTriggerStay = 1u << 6,
    kWantsBeforeDestroy = 1u << 7,  // OnBeforeDestroy
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_object; }
    Transform& transform() const { return *_transform; }
    virtual const TypeInfo& Type() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabledCalled; }
    bool Created() const { return _created; }
    bool Started() const { return _started; }
    bool BeingDestroyed() const { return _destroying; }

    // Lookups, forwarded to the object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Routines run on this component's object; they stop when it is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls of a registered operation by name, in game seconds.
    void Invoke(std::string_view operation, float delay);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Cancelled when this component is destroyed.
    CancellationToken DestroyToken();

    // Physics contacts; the physics layer calls these on the collider's object and its body's object.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // A muted component hears no contacts, whatever handlers its type has: for one that has
    // nothing to do with them for a while (the physics layer then skips the pairs nobody hears).
    void MuteContacts(bool muted);
    bool ContactsMuted() const { return _contactsMuted; }
    // The handlers the physics layer calls on this component now (kWants* bits).
    uint8_t ContactWants() const;

    // When World::Destroy is called on this object or one of its parents, before anything of the
    // tree is retired: what this step takes out of the tree (a child re-parented elsewhere) is
    // left alive. Not called for scene unloads or immediate destruction.
    virtual void OnBeforeDestroy() {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    template <class T>
    friend struct StepDetect;
    friend void CancelDestroyToken(Component& c);
    friend class World;
    friend class GameObject;
    friend class SceneLoader;
    GameObject* _object = nullptr;
    Transform* _transform = nullptr;  // the object's, kept here: crowds ask for it in every pass
    bool _enabled = true;
    bool _created = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroying = false;
    bool _destroyStepsRun = false;
    bool _contactsMuted = false;
    uint8_t _wants = 0;  // bit per StepKind
    uint32_t _listIndex[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    void* _destroySource = nullptr;  // lazily made cancellation source
};

// Declares a component's type name and base so the registry and lookups know it.
// Lifecycle overrides must be protected or public (never private) so derived types can be inspected.
#define ENG_COMPONENT(T, Base)                                              \
    friend struct ::eng::StepDetect<T>;                                     \
public:                                                                     \
    using Super = Base;                                                     \
    static constexpr std::string_view TypeName = #T;                        \
    const ::eng::TypeInfo& Type() const override { return ::eng::TypeOf<T>(); }

}  // namespace eng

namespace eng {
template <class T>
struct StepDetect {
    static uint8_t Wants() {
        uint8_t w = 0;
        if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) w |= 1u << 0;
        if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) w |= 1u << 1;
        if (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) w |= 1u << 2;
        using OnCollision = void (Component::*)(const Collision&);
        using OnTrigger = void (Component::*)(Collider&);
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
            !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>)
            w |= kWantsCollision;
        if (!std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>) w |= kWantsCollisionStay;
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
            w |= kWantsTrigger;
        if (!std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>) w |= kWantsTriggerStay;
        if (!std::is_same_v<decltype(&T::OnBeforeDestroy), void (Component::*)()>) w |= kWantsBeforeDestroy;
        return w;
    }
};
}  // namespace eng

// The rest of the object model, so a component header has all it needs (Describe, transforms).
#include "engine/core/Transform.h"
