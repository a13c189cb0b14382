/*
 * Takes a dart through flight, hit, ride and release. Launch clears the state of the last use; a
 * contact or the path check then hands a collider to TryStick, which stops the body, stores its
 * pose relative to the limb and calls the bot's applier. Follow rewrites the pose each late frame
 * until Unstick gives the body back to physics. `_isUsed` stays set from the hit to the next
 * launch, so a falling dart cannot stick or inject again.
 */
#include "game/arsenal/SyringeProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"
#include "game/bots/BotSyringeApplier.h"

void SyringeProjectile::Describe(eng::Schema<SyringeProjectile>& s) {
    s.Field("Kind", &SyringeProjectile::Kind, "the kind it injects")
        .Field("Level", &SyringeProjectile::Level, "the dose level it was fired at")
        .Op("Unstick", &SyringeProjectile::Unstick)
        .Op("Delete", &SyringeProjectile::Delete);
}

void SyringeProjectile::Launch(eng::Vector3 direction, float speed) {
    _isUsed = false;
    _stuckTo = nullptr;
    DefaultDirectionalRocket::Launch(direction, speed);
    Invoke("Delete", kFlightTime);
}

void SyringeProjectile::Delete() {
    CancelInvoke("Delete");
    eng::ObjectPool::Return(&gameObject());
}

void SyringeProjectile::OnDisable() {
    // The object is reused, so a Delete still pending from this use could cut its next flight
    // short.
    CancelInvoke("Delete");
    _stuckTo = nullptr;
    DefaultDirectionalRocket::OnDisable();
}

void SyringeProjectile::OnCollisionEnter(const eng::Collision& collision) { TryStick(collision.collider, nullptr); }

bool SyringeProjectile::TryStick(eng::Collider* other, const eng::Vector3* at) {
    if (_isUsed || !other) return false;
    auto* limb = other->GetComponent<BotRagdollPart>();
    // Hitting anything but a bot limb leaves `_isUsed` unset, so the dart can still stick later in
    // the same flight.
    if (!limb) return false;
    _isUsed = true;
    CancelInvoke("Delete");
    // The path check finds its hit ahead of the dart, so the dart is moved there before the local
    // pose is taken. A real contact passes null and keeps the current position.
    if (at) transform().SetPosition(*at);
    if (eng::Rigidbody* b = Body.Get()) {
        b->SetVelocity(eng::Vec3Zero);
        b->SetAngularVelocity(eng::Vec3Zero);
        b->SetKinematic(true);
    }
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(false);
    _stuckTo = limb;
    const eng::Transform& lt = limb->transform();
    const eng::Quaternion inv = eng::Inverse(lt.Rotation());
    // The inverse rotation brings the world offset into the limb's frame, and Follow undoes it. An
    // unturned limb at (1,0,0) with the dart at (1,2,0) stores (0,2,0).
    _localPosition = inv * (transform().Position() - lt.Position());
    _localRotation = inv * transform().Rotation();
    BotRagdoll* ragdoll = limb->Owner();
    // Called last, when the stuck state is complete, because the applier may let the dart go.
    // Without an applier the dart still sticks but has no effect.
    if (BotSyringeApplier* applier = ragdoll ? ragdoll->SyringeApplier.Get() : nullptr)
        applier->ApplyProcess(Kind, Level, this);
    return true;
}

void SyringeProjectile::OnPhysicsStep() {
    if (_isUsed) return;
    eng::Rigidbody* b = Body.Get();
    if (!b || b->IsKinematic()) return;
    const eng::Vector3 v = b->Velocity();
    // The distance covered in one step: 75 m/s over a 0.02 s step checks 1.5 m ahead. The test
    // below also keeps a zero speed out of the division.
    const float step = eng::Magnitude(v) * eng::Time::FixedDeltaTime();
    if (step <= 0) return;
    eng::RaycastHit hit;
    // Only what the dart could touch: a bot's hit capsule is for the player's body, not for darts.
    const int mask = eng::Physics::CollisionMaskOf(gameObject().Layer()) & eng::Physics::DefaultRaycastLayers;
    if (eng::Physics::Raycast(transform().Position(), v / eng::Magnitude(v), hit, step, mask,
                              eng::QueryTriggerInteraction::Ignore))
        TryStick(hit.collider, &hit.point);
}

void SyringeProjectile::OnLateFrame() { Follow(); }

void SyringeProjectile::Follow() {
    // A ref that was cleared means nothing to follow; one that was set but whose limb is gone
    // passes on and drops the dart below.
    if (!_isUsed || !_stuckTo.WasSet()) return;
    RagdollPart* limb = _stuckTo.Get();
    if (!limb || !limb->gameObject().ActiveInHierarchy()) {
        Unstick();
        return;
    }
    const eng::Transform& lt = limb->transform();
    transform().SetPositionAndRotation(lt.Position() + lt.Rotation() * _localPosition, lt.Rotation() * _localRotation);
}

void SyringeProjectile::Unstick() {
    if (!gameObject().ActiveInHierarchy()) return;  // already back in the pool
    _stuckTo = nullptr;
    if (eng::Rigidbody* b = Body.Get()) b->SetKinematic(false);
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(true);
    Invoke("Delete", kFlightTime);
}
