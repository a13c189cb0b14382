/*
 * Takes an explosive from its trigger to its return to the pool. The death of its Health, or a
 * direct call, starts a countdown that ends in ExplodeNow, which hands the blast to
 * StaticExploder, leaves a scorch and starts the despawn timer. The _isExploded flag ties these
 * together: it blocks further triggers after the blast and is cleared by OnEnable and Despawn for
 * the next use.
 */
#include "game/core/damage/Explosible.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/core/Time.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/DecalProjector.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/StaticExploder.h"

void Explosible::Describe(eng::Schema<Explosible>& s) {
    s.Field("_health", &Explosible::_health, "its own hit points; their death starts the countdown")
        .Field("Owner", &Explosible::Owner, "who fired it, credited with the damage")
        .Field("_explosionPlayer", &Explosible::_explosionPlayer, "played at the blast")
        .Field("_preExplosionPlayer", &Explosible::_preExplosionPlayer, "played when the countdown starts")
        .Field("_radius", &Explosible::_radius, "blast radius, m")
        .Field("_damage", &Explosible::_damage, "damage at the centre (half at the rim)")
        .Field("_impulse", &Explosible::_impulse, "push given to each body")
        .Field("_delay", &Explosible::_delay, "seconds from activation to the blast")
        .Field("_layerMask", &Explosible::_layerMask, "layers the blast reaches")
        .Field("_decalPrefab", &Explosible::_decalPrefab, "scorch decal template, optional")
        .Op("Activate", &Explosible::Activate)
        .Op("AltActivate", &Explosible::AltActivate)
        .Op("ExplodeWithDelay", &Explosible::ExplodeWithDelay)
        .Op("ExplodeNow", &Explosible::ExplodeNow)
        .Op("SetDelay", &Explosible::SetDelay)
        .Op("Despawn", &Explosible::Despawn);
}

void Explosible::OnCreate() {
    // Subscribed from creation to destruction rather than per enable, so the link survives trips
    // through the pool; ExplodeWithDelay itself ignores a death that comes while the object is
    // inactive.
    if (Health* h = _health.Get()) h->OnDeath.Add(this, &Explosible::ExplodeWithDelay);
}

void Explosible::OnEnable() {
    if (eng::FeedbackPlayer* f = _explosionPlayer.Get()) f->Stop();
    _isExploded = false;
}

void Explosible::OnDestroy() {
    if (Health* h = _health.Get()) h->OnDeath.Remove(this, &Explosible::ExplodeWithDelay);
}

void Explosible::ExplodeWithDelay() {
    if (_isExploded || !gameObject().ActiveInHierarchy()) return;
    StartRoutine(Countdown());
}

// Several countdowns may run; the first to end detonates and the others find it exploded.
eng::Routine Explosible::Countdown() {
    if (eng::FeedbackPlayer* f = _preExplosionPlayer.Get()) f->Play();
    // The delay is copied here, so SetDelay does not alter a countdown already running. With zero
    // or less the loop is skipped and no frame is awaited.
    float remaining = _delay;
    while (remaining > 0) {
        co_await eng::WaitNextFrame{};
        // Frozen frames do not count: a delay of 1 s at 0.25 s per frame takes four unfrozen
        // frames, however many frozen ones lie between.
        if (!GlobalFreezer::IsFreezed) remaining -= eng::Time::DeltaTime();
    }
    ExplodeNow();
    co_await eng::WaitSeconds{2};
}

void Explosible::ExplodeNow() {
    if (_isExploded) return;
    // Set before the blast, because the blast may kill this explosive's own Health and so call
    // back into ExplodeWithDelay.
    _isExploded = true;
    const eng::Vector3 at = transform().Position();
    if (eng::FeedbackPlayer* f = _explosionPlayer.Get()) f->Play();
    if (Health* owner = Owner.Get())
        StaticExploder::ExplodeInPostitonWithOwner(at, _radius, _layerMask, _impulse, _damage, owner);
    else
        StaticExploder::ExplodeInPostiton(at, _radius, _layerMask, _impulse, _damage);
    if (eng::GameObject* decal = _decalPrefab.Get()) ProjectScorch(decal, at);
    // A routine of this spawn: returning the item to the pool stops it, so a later spawn of the
    // same item is never despawned by an old blast's timer.
    if (gameObject().ActiveInHierarchy()) StartRoutine(DespawnLater());
    else Despawn();
}

// Our decals are flat marks, not projection volumes: the scorch goes on the still ground under
// the blast when there is some within the radius, else where the blast was, unturned.
void Explosible::ProjectScorch(eng::GameObject* decal, eng::Vector3 at) {
    eng::RaycastHit hit;
    // The ray is at least 0.5 m long, so a radius of 0.2 still finds ground close below. Only the
    // first hit counts, and one attached to a rigidbody is refused because it could move away from
    // under the mark.
    const bool ground = eng::Physics::Raycast(at, -eng::Vec3Up, hit, std::max(_radius, 0.5f), eng::Physics::DefaultRaycastLayers,
                                              eng::QueryTriggerInteraction::Ignore) &&
                        hit.collider && !hit.collider->AttachedRigidbody();
    if (!ground) {
        eng::DecalProjector::Project(decal, at, eng::QuatIdentity());
        return;
    }
    const eng::Vector3 into = -hit.normal;
    // The up hint must not be parallel to the view direction. On flat ground the normal (0, 1, 0)
    // gives into.y = -1, so forward is used; a steep face with into.y near 0 keeps the world up.
    const eng::Vector3 up = std::abs(into.y) > 0.99f ? eng::Vec3Forward : eng::Vec3Up;
    eng::DecalProjector::Project(decal, hit.point, eng::LookRotation(into, up));
}

eng::Routine Explosible::DespawnLater() {
    co_await eng::WaitSeconds{kDespawnDelay};
    Despawn();
}

void Explosible::Despawn() {
    if (eng::FeedbackPlayer* f = _explosionPlayer.Get()) f->Stop();
    if (eng::FeedbackPlayer* f = _preExplosionPlayer.Get()) f->Stop();
    if (eng::FeedbackPlayer* f = _explosionPlayer.Get()) f->Reset();
    _isExploded = false;
    // Ends countdowns still running and the despawn timer, so none of them acts on the item's next
    // use.
    StopAllRoutines();
    eng::ObjectPool::Return(&gameObject());
}
