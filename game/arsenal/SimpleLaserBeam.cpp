/*
 * Casts one ray each time the component is enabled and lays a two-point line along it. Gather
 * fills in references left empty and must run before the line or particles are used. The ray's
 * result decides where the line ends, where the hit effect stands and which particles start or
 * stop. DisablePrepare switches the visuals off without disabling the component.
 */
#include "game/arsenal/SimpleLaserBeam.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

void SimpleLaserBeam::Describe(eng::Schema<SimpleLaserBeam>& s) {
    s.Field("HitEffect", &SimpleLaserBeam::HitEffect, "object placed where the beam ends")
        .Field("HitOffset", &SimpleLaserBeam::HitOffset, "how far the hit effect stands off the surface")
        .Field("useLaserRotation", &SimpleLaserBeam::useLaserRotation, "turn the hit effect like the beam")
        .Field("MaxLength", &SimpleLaserBeam::MaxLength, "beam length when nothing is hit, m")
        .Field("Laser", &SimpleLaserBeam::Laser, "the two-point line; its own when empty")
        .Field("MainTextureLength", &SimpleLaserBeam::MainTextureLength, "main texture tiling per metre")
        .Field("NoiseTextureLength", &SimpleLaserBeam::NoiseTextureLength, "noise texture tiling per metre")
        .Field("Effects", &SimpleLaserBeam::Effects, "the beam's particles; all below it when empty")
        .Field("Hit", &SimpleLaserBeam::Hit, "the hit effect's particles; all below it when empty")
        .Field("layerMask", &SimpleLaserBeam::layerMask, "what the beam's ray hits")
        .Op("DisablePrepare", &SimpleLaserBeam::DisablePrepare);
}

void SimpleLaserBeam::OnCreate() {
    _t = &transform();
    if (eng::GameObject* h = HitEffect.Get()) _hitEffectT = &h->transform();
}

// The beam is placed in its first enabling step, before the start step would gather: gather there.
void SimpleLaserBeam::Gather() {
    // Called from both OnEnable and OnStart; the flag keeps the second call from searching again.
    if (_gathered) return;
    _gathered = true;
    if (!Laser) Laser = GetComponent<eng::LineRenderer>();
    std::vector<eng::ParticleSystem*> found;
    // A list filled in the settings is kept as it is; only an empty one is gathered from the
    // hierarchy.
    if (Effects.empty()) {
        GetComponentsInChildren(found, true);
        for (auto* p : found) Effects.emplace_back(p);
    }
    if (Hit.empty())
        if (eng::GameObject* h = HitEffect.Get()) {
            // The vector is reused, so the beam's own particles are cleared out first.
            found.clear();
            h->GetComponentsInChildren(found, true);
            for (auto* p : found) Hit.emplace_back(p);
        }
}

void SimpleLaserBeam::OnStart() { Gather(); }

void SimpleLaserBeam::OnEnable() {
    Gather();
    eng::LineRenderer* laser = Laser.Get();
    if (!laser) return;
    laser->SetEnabled(true);
    // The two ends are written at indices 0 and 1, so the line needs at least two points; a longer
    // line keeps its count.
    if (laser->PositionCount() < 2) laser->SetPositionCount(2);
    if (eng::Material* m = laser->GetMaterial()) {
        m->SetTextureScale("_MainTex", {Length.x, Length.y});
        m->SetTextureScale("_Noise", {Length.z, Length.w});
    }
    const eng::Transform& t = transform();
    const eng::Vector3 from = t.Position();
    const eng::Vector3 forward = t.Forward();
    laser->SetPosition(0, from);
    eng::Transform* fx = _hitEffectT.Get();
    eng::RaycastHit hit;
    // Stands for a miss; a hit replaces it with the measured distance.
    float length = MaxLength;
    if (eng::Physics::Raycast(from, forward, hit, MaxLength, layerMask)) {
        laser->SetPosition(1, hit.point);
        if (fx) {
            // Moved out along the surface normal: an offset of 0.1 puts the effect 10 cm in front
            // of the surface.
            fx->SetPosition(hit.point + hit.normal * HitOffset);
            // Either copies the beam's rotation or faces away from the surface; a near-zero normal
            // gives no direction to face, so the rotation is then left alone.
            if (useLaserRotation) fx->SetRotation(t.Rotation());
            else if (eng::SqrMagnitude(hit.normal) > 1e-12f) fx->LookAt(hit.point + hit.normal);
        }
        // Only stopped systems are started, so those already running are not played again.
        for (auto& e : Effects)
            if (eng::ParticleSystem* p = e.Get(); p && !p->IsPlaying()) p->Play();
        length = eng::Distance(from, hit.point);
    } else {
        const eng::Vector3 end = from + forward * MaxLength;
        laser->SetPosition(1, end);
        if (fx) fx->SetPosition(end);
        // Nothing was struck, so the hit particles are stopped, though the effect object still
        // moves to the beam's far end.
        for (auto& e : Hit)
            if (eng::ParticleSystem* p = e.Get(); p && p->IsPlaying()) p->Stop();
    }
    // Tiling is per metre, so the pattern keeps its size at any range: 2 tiles per metre over a 10
    // m hit give 20.
    Length.x = MainTextureLength * length;
    Length.z = NoiseTextureLength * length;
}

void SimpleLaserBeam::DisablePrepare() {
    // The component stays enabled, so the beam returns only after it is disabled and enabled
    // again.
    if (eng::LineRenderer* l = Laser.Get()) l->SetEnabled(false);
    for (auto& e : Effects)
        if (eng::ParticleSystem* p = e.Get(); p && p->IsPlaying()) p->Stop();
}
