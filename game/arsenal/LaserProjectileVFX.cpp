/*
 * Draws a gun's rays with a fixed pool of line renderers. The gun's tracer event leads to
 * CastLaser, which claims a disabled line and records its ray; OnFrame then shortens each enabled
 * line and disables it, which returns it to the pool. The line's enabled flag is thus the only
 * mark of a beam in use.
 */
#include "game/arsenal/LaserProjectileVFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

void LaserProjectileVFX::Describe(eng::Schema<LaserProjectileVFX>& s) {
    s.Field("_hitscanWeapon", &LaserProjectileVFX::_hitscanWeapon, "the gun whose rays are drawn")
        .Field("_hitPlayer", &LaserProjectileVFX::_hitPlayer, "effect played at a beam's end")
        .Field("_lasers", &LaserProjectileVFX::_lasers, "the pool of beams")
        .Field("Length", &LaserProjectileVFX::Length, "texture scales: main (x, y), noise (z, w)")
        .Field("MainTextureLength", &LaserProjectileVFX::MainTextureLength, "main texture tiles per metre")
        .Field("NoiseTextureLength", &LaserProjectileVFX::NoiseTextureLength, "noise texture tiles per metre");
}

void LaserProjectileVFX::OnCreate() {
    // Runs parallel to _lasers: a line and its beam state share one index, so both lists must keep
    // the same length.
    _beams.resize(_lasers.size());
    for (const eng::Ref<eng::LineRenderer>& l : _lasers)
        if (eng::LineRenderer* line = l.Get()) {
            // Ray ends are written as world positions, so the line must not move with its object.
            line->useWorldSpace = true;
            line->SetPositionCount(2);
            line->SetEnabled(false);
        }
    if (AbstractHitscan* w = _hitscanWeapon.Get()) w->OnTracerCasted.Add(this, &LaserProjectileVFX::CastLaser);
    // Detached so that the effect stays at the ray's end instead of moving with the gun; OnDestroy
    // must therefore destroy it separately.
    if (eng::FeedbackPlayer* f = _hitPlayer.Get()) f->transform().SetParent(nullptr);
}

void LaserProjectileVFX::OnDestroy() {
    if (AbstractHitscan* w = _hitscanWeapon.Get()) w->OnTracerCasted.Remove(this, &LaserProjectileVFX::CastLaser);
    if (eng::FeedbackPlayer* f = _hitPlayer.Get()) eng::World::Get().Destroy(&f->gameObject());
}

void LaserProjectileVFX::CastLaser(eng::Vector3 from, eng::Vector3 to) {
    for (size_t i = 0; i < _lasers.size(); ++i) {
        eng::LineRenderer* line = _lasers[i].Get();
        // With no free line the loop runs out, and the ray gets neither a beam nor a hit effect.
        if (!line || line->Enabled()) continue;
        _rayPositions = {from, to};
        line->SetPosition(0, from);
        line->SetPosition(1, to);
        line->SetEnabled(true);
        _beams[i] = {from, to, eng::Time::FrameCount(), 0};
        if (eng::FeedbackPlayer* f = _hitPlayer.Get()) f->Play(to, 1);
        return;
    }
}

void LaserProjectileVFX::OnFrame() {
    const uint64_t frame = eng::Time::FrameCount();
    for (size_t i = 0; i < _lasers.size(); ++i) {
        eng::LineRenderer* line = _lasers[i].Get();
        Beam& b = _beams[i];
        // Skips the frame of the cast, so the beam is at full length before it starts to shrink.
        if (!line || !line->Enabled() || frame <= b.castFrame) continue;
        ++b.step;
        // A 16 m beam is left with 8, 4, 2, 1, 0.5 and then 0.25 m, and is hidden on that sixth
        // step.
        b.start = b.start + (b.to - b.start) * 0.5f;
        if (eng::Material* m = line->GetMaterial()) {
            m->SetTextureScale("_MainTex", {Length.x, Length.y});
            m->SetTextureScale("_Noise", {Length.z, Length.w});
        }
        const float left = eng::Distance(b.start, b.to);
        Length.x = left * MainTextureLength;
        Length.z = left * NoiseTextureLength;
        line->SetPosition(0, b.start);
        if (b.step >= kFrames) line->SetEnabled(false);
    }
}
