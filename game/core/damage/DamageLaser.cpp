/*
 * Casts one ray per frame and lets its result drive the line, the hit effect, the particles and
 * the damage. OnStart gathers the renderer and particle systems that the frame step relies on.
 * DamageFor turns frame time into whole points, keeping the remainder between calls for the
 * current target. DisablePrepare halts the frame step until the component is enabled again.
 */
#include "game/core/damage/DamageLaser.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "game/core/damage/Health.h"

void DamageLaser::Describe(eng::Schema<DamageLaser>& s) {
    s.Field("damageOverTime", &DamageLaser::damageOverTime, "damage per second to what the beam touches")
        .Field("HitEffect", &DamageLaser::HitEffect, "object placed where the beam ends")
        .Field("HitOffset", &DamageLaser::HitOffset, "how far the hit effect stands off the surface")
        .Field("useLaserRotation", &DamageLaser::useLaserRotation, "turn the hit effect like the beam")
        .Field("MaxLength", &DamageLaser::MaxLength, "beam length when nothing is hit, m")
        .Field("MainTextureLength", &DamageLaser::MainTextureLength, "main texture tiling per metre")
        .Field("NoiseTextureLength", &DamageLaser::NoiseTextureLength, "noise texture tiling per metre")
        .Field("layerMask", &DamageLaser::layerMask, "what the beam's ray hits")
        .Op("DisablePrepare", &DamageLaser::DisablePrepare);
}

void DamageLaser::OnEnable() {
    if (eng::LineRenderer* l = Laser.Get()) l->SetEnabled(true);
    UpdateSaver = false;
    for (auto& e : Effects)
        if (eng::ParticleSystem* p = e.Get(); p && p->IsPlaying()) p->Play();
}

void DamageLaser::OnStart() {
    Laser = GetComponent<eng::LineRenderer>();
    std::vector<eng::ParticleSystem*> found;
    GetComponentsInChildren(found, true);
    for (auto* p : found) Effects.emplace_back(p);
    found.clear();
    if (eng::GameObject* h = HitEffect.Get()) h->GetComponentsInChildren(found, true);
    for (auto* p : found) Hit.emplace_back(p);
    // OnFrame writes points 0 and 1, so the line needs at least two.
    if (eng::LineRenderer* l = Laser.Get(); l && l->PositionCount() < 2) l->SetPositionCount(2);
}

// Adds this frame's share to the carry, returns the whole part and keeps the rest. At 30 per
// second and 0.02 s frames, the first call carries 0.6 and returns 0; the second reaches 1.2,
// returns 1 and keeps 0.2. A new target starts from 0, so it doesn't inherit another's fraction.
int DamageLaser::DamageFor(Health* target, float dt) {
    if (target != _lastTarget.Get()) {
        _lastTarget = target;
        _carry = 0;
    }
    _carry += static_cast<double>(dt) * damageOverTime;
    const double whole = std::trunc(_carry);
    _carry -= whole;
    return static_cast<int>(whole);
}

void DamageLaser::PlaceHitEffect(eng::Vector3 at, eng::Vector3 normal, eng::Vector3 forward) {
    eng::GameObject* h = HitEffect.Get();
    if (!h) return;
    const eng::Vector3 facing = useLaserRotation ? forward : normal;
    // A zero-length vector gives no direction to look along, so in that case only the position
    // changes.
    if (eng::SqrMagnitude(facing) > 1e-12f)
        h->transform().SetPositionAndRotation(at, eng::LookRotation(facing, eng::Vec3Up));
    else
        h->transform().SetPosition(at);
}

void DamageLaser::OnFrame() {
    eng::LineRenderer* laser = Laser.Get();
    // The renderer is checked before its material is touched: a beam without one does nothing.
    if (!laser || UpdateSaver) return;
    // Uses the Length worked out at the end of the previous frame; before the first one it is 1
    // throughout.
    if (eng::Material* m = laser->GetMaterial()) {
        m->SetTextureScale("_MainTex", {Length.x, Length.y});
        m->SetTextureScale("_Noise", {Length.z, Length.w});
    }
    const eng::Vector3 from = transform().Position();
    const eng::Vector3 forward = transform().Forward();
    eng::RaycastHit hit;
    float length = MaxLength;
    laser->SetPosition(0, from);
    if (eng::Physics::Raycast(from, forward, hit, MaxLength, layerMask)) {
        laser->SetPosition(1, hit.point);
        PlaceHitEffect(hit.point + hit.normal * HitOffset, hit.normal, forward);
        for (auto& e : Effects)
            if (eng::ParticleSystem* p = e.Get(); p && !p->IsPlaying()) p->Play();
        length = hit.distance;
        Health* target = hit.collider ? hit.collider->GetComponentInParent<Health>() : nullptr;
        if (target) {
            // Frames that yield no whole point skip the call, so Health isn't sent hits of 0.
            if (const int d = DamageFor(target, eng::Time::DeltaTime()); d > 0) target->ApplyDamage(d);
        } else {
            // Forgetting the target here means that a beam which leaves a body and returns starts
            // its fraction afresh.
            _lastTarget = nullptr;
            _carry = 0;
        }
    } else {
        // On a miss the beam runs its full length, and the hit effect moves to the end with its
        // rotation unchanged.
        const eng::Vector3 end = from + forward * MaxLength;
        laser->SetPosition(1, end);
        if (eng::GameObject* h = HitEffect.Get()) h->transform().SetPosition(end);
        for (auto& e : Hit)
            if (eng::ParticleSystem* p = e.Get(); p && p->IsPlaying()) p->Stop();
        _lastTarget = nullptr;
        _carry = 0;
    }
    // Tiling grows with the beam so the texture isn't stretched: at 2 tiles per metre, a 5 m beam
    // gets 10.
    Length.x = MainTextureLength * length;
    Length.z = NoiseTextureLength * length;
    // LaserSaver is never cleared, so this turns a disabled line back on only once.
    if (!laser->Enabled() && !LaserSaver) {
        LaserSaver = true;
        laser->SetEnabled(true);
    }
}

void DamageLaser::DisablePrepare() {
    if (eng::LineRenderer* l = Laser.Get()) l->SetEnabled(false);
    // Makes OnFrame return early, which stops the damage too and keeps the line from being
    // switched on again there.
    UpdateSaver = true;
    for (auto& e : Effects)
        if (eng::ParticleSystem* p = e.Get(); p && p->IsPlaying()) p->Stop();
}
