/*
 * Carries a charge from flight to sticking to detonation. A collision freezes the body, parents T
 * to the struck object and registers with that object's DetachChildrenOnDestroy, whose destroy
 * event leads through Unplace to a delayed explosion. The carrier reference, the event
 * subscription and the entry in the detach list belong together: LetGoOfCarrier undoes all three
 * when the charge is disabled or sticks again.
 */
#include "game/core/damage/Placeable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "game/core/Extensions.h"
#include "game/core/damage/DetachChildrenOnDestroy.h"
#include "game/core/damage/Explosible.h"

void Placeable::Describe(eng::Schema<Placeable>& s) {
    s.Field("T", &Placeable::T, "the charge's root, parented to what it sticks to")
        .Field("_trigger", &Placeable::_trigger, "unused")
        .Field("_rb", &Placeable::_rb, "the charge's body")
        .Field("_startScale", &Placeable::_startScale, "local scale of T in flight")
        .Field("_placedScale", &Placeable::_placedScale, "world scale of T once stuck")
        .Field("_explosible", &Placeable::_explosible, "set off when the carrier is destroyed")
        .Field("Explosible", &Placeable::Explosible_, "unused");
}

void Placeable::OnEnable() {
    IsPlaced = false;
    StartRoutine(ScaleNextFrame());
}

void Placeable::OnDisable() { LetGoOfCarrier(); }

eng::Routine Placeable::ScaleNextFrame() {
    co_await eng::WaitNextFrame{};
    if (eng::Transform* t = T.Get()) t->SetLocalScale(_startScale);
}

eng::Transform* Placeable::Carrier() const {
    const DetachChildrenOnDestroy* c = _carrier.Get();
    return c ? &c->transform() : nullptr;
}

void Placeable::OnCollisionEnter(const eng::Collision& c) {
    eng::Rigidbody* rb = _rb.Get();
    eng::Transform* t = T.Get();
    // The kinematic flag doubles as the latch: once the charge has stuck, further contacts stop
    // here. The contact count is tested because GetContact(0) is read below.
    if (!rb || rb->IsKinematic() || !t || c.contactCount == 0) return;
    rb->SetVelocity(eng::Vec3Zero);
    rb->SetAngularVelocity(eng::Vec3Zero);
    rb->SetKinematic(true);
    // A struck body is preferred to its collider, so the charge follows the object that actually
    // moves.
    eng::Transform* parent = c.rigidbody ? &c.rigidbody->transform() : c.collider ? &c.collider->transform() : nullptr;
    if (!parent) return;
    t->SetParent(parent, true);
    const eng::ContactPoint& p = c.GetContact(0);
    // The forward axis points into the surface: a wall with normal (0, 0, -1) gives forward (0, 0,
    // 1).
    t->SetPositionAndRotation(p.point, eng::LookRotation(-p.normal, eng::Vec3Up));
    // Applied after parenting, because the parent's own scale affects the resulting world scale.
    Extensions::SetGlobalScale(*t, _placedScale);
    LetGoOfCarrier();
    auto* carrier = parent->gameObject().GetComponent<DetachChildrenOnDestroy>();
    // An existing component is reused, so several charges on one object share its list and event.
    if (!carrier) carrier = parent->gameObject().AddComponent<DetachChildrenOnDestroy>();
    carrier->_detachChildren.emplace_back(t);
    carrier->CustomOnDestroy.Add(this, &Placeable::Unplace);
    _carrier = carrier;
    eng::Log::Info("Placed!");
    // The flag and the carrier are both set before the event, so listeners can already read them.
    IsPlaced = true;
    OnPlaced.Raise();
}

void Placeable::Unplace() {
    if (DetachChildrenOnDestroy* c = _carrier.Get()) c->CustomOnDestroy.Remove(this, &Placeable::Unplace);
    _carrier = nullptr;
    // An inactive charge starts no countdown.
    if (gameObject().ActiveInHierarchy()) StartRoutine(ExplodeNextFrame());
}

eng::Routine Placeable::ExplodeNextFrame() {
    co_await eng::WaitNextFrame{};
    if (Explosible* e = _explosible.Get()) e->ExplodeNow();
}

void Placeable::LetGoOfCarrier() {
    DetachChildrenOnDestroy* c = _carrier.Get();
    // Cleared before the null test, so calling this again, or with no carrier, does nothing.
    _carrier = nullptr;
    if (!c) return;
    c->CustomOnDestroy.Remove(this, &Placeable::Unplace);
    eng::Transform* t = T.Get();
    auto& list = c->_detachChildren;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const eng::Ref<eng::Transform>& r) { return r.Get() == t; }),
               list.end());
}
