/*
 * Throws a physical body and lets the global freeze events pause it. Launch, Freeze and Unfreeze
 * share the kept velocity and the frozen flag, which together carry the motion across the time the
 * body is kinematic.
 */
#include "game/arsenal/PhysicalProjectile.h"

#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Explosible.h"

void PhysicalProjectile::Describe(eng::Schema<PhysicalProjectile>& s) {
    s.Field("Body", &PhysicalProjectile::Body, "the grenade's body")
        .Field("Collider", &PhysicalProjectile::Collider, "its collider")
        .Field("Explosible", &PhysicalProjectile::Explosible_, "its explosive")
        .Field("IsContactDetonation", &PhysicalProjectile::IsContactDetonation,
               "set off by contact (no countdown at launch)");
}

void PhysicalProjectile::OnCreate() {
    GlobalFreezer::OnFreeze.Add(this, &PhysicalProjectile::Freeze);
    GlobalFreezer::OnUnfreeze.Add(this, &PhysicalProjectile::Unfreeze);
}

void PhysicalProjectile::OnDestroy() {
    GlobalFreezer::OnFreeze.Remove(this, &PhysicalProjectile::Freeze);
    GlobalFreezer::OnUnfreeze.Remove(this, &PhysicalProjectile::Unfreeze);
}

void PhysicalProjectile::Launch(eng::Vector3 direction, float speed) {
    // Clears the state of an earlier flight, so that Freeze below takes this launch's velocity.
    _frozen = false;
    if (eng::Rigidbody* b = Body.Get()) {
        b->SetKinematic(false);
        _velocity = direction * speed;
        b->SetVelocity(_velocity);
        b->SetAngularVelocity(eng::Vec3Zero);
    }
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(true);
    if (!IsContactDetonation)
        if (Explosible* e = Explosible_.Get()) e->ExplodeWithDelay();
    // A launch during a freeze has missed the event, so the freeze is applied here, after the
    // velocity is set.
    if (GlobalFreezer::IsFreezed) Freeze();
}

void PhysicalProjectile::Freeze() {
    eng::Rigidbody* b = Body.Get();
    if (!b || !IsActiveAndEnabled()) return;
    // A grenade frozen already (launched into a freeze) keeps its launch velocity.
    if (!_frozen) _velocity = b->Velocity();
    _frozen = true;
    // Comes after the velocity is read, since a kinematic body is no longer driven by its
    // velocity.
    b->SetKinematic(true);
}

void PhysicalProjectile::Unfreeze() {
    eng::Rigidbody* b = Body.Get();
    // Undoes only a freeze made here; a body that was not frozen keeps its state.
    if (!b || !_frozen) return;
    _frozen = false;
    b->SetKinematic(false);
    b->SetVelocity(_velocity);
}
