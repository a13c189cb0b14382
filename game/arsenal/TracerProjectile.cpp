/*
 * Cast runs for each ray the gun reports and claims a hidden line; OnFrame then shortens that line
 * and hides it, which returns it to the pool. A line's enabled flag is the only mark that it is in
 * use, and _flights holds its ray under the same index.
 */
#include "game/arsenal/TracerProjectile.h"

#include "engine/core/Time.h"

void TracerProjectile::Describe(eng::Schema<TracerProjectile>& s) {
    s.Field("_hitscanWeapon", &TracerProjectile::_hitscanWeapon, "the gun whose rays are drawn")
        .Field("_lines", &TracerProjectile::_lines, "the pool of tracer lines");
}

void TracerProjectile::OnCreate() {
    // Sized once here: adding to _lines later would make Cast and OnFrame index past the end of
    // _flights.
    _flights.resize(_lines.size());
    for (const eng::Ref<eng::LineRenderer>& l : _lines)
        if (eng::LineRenderer* line = l.Get()) {
            line->useWorldSpace = true;
            line->SetPositionCount(2);
            line->SetEnabled(false);
        }
    if (AbstractHitscan* w = _hitscanWeapon.Get()) w->OnTracerCasted.Add(this, &TracerProjectile::Cast);
}

void TracerProjectile::OnDestroy() {
    if (AbstractHitscan* w = _hitscanWeapon.Get()) w->OnTracerCasted.Remove(this, &TracerProjectile::Cast);
}

void TracerProjectile::Cast(eng::Vector3 from, eng::Vector3 to) {
    for (size_t i = 0; i < _lines.size(); ++i) {
        eng::LineRenderer* line = _lines[i].Get();
        if (!line || line->Enabled()) continue;
        _rayPositions = {from, to};
        line->SetPosition(0, from);
        line->SetPosition(1, to);
        line->SetEnabled(true);
        _flights[i] = {from, to, eng::Time::FrameCount(), 0};
        return;
    }
}

void TracerProjectile::OnFrame() {
    const uint64_t frame = eng::Time::FrameCount();
    for (size_t i = 0; i < _lines.size(); ++i) {
        eng::LineRenderer* line = _lines[i].Get();
        Flight& f = _flights[i];
        // The cast frame is skipped, so the full ray is drawn once before its start moves.
        if (!line || !line->Enabled() || frame <= f.castFrame) continue;
        ++f.step;
        // Step 1 of 4 puts the start a quarter of the way along; step 4 puts it on the end, where
        // the line is hidden.
        line->SetPosition(0, f.from + (f.to - f.from) * (static_cast<float>(f.step) / kFrames));
        if (f.step >= kFrames) line->SetEnabled(false);
    }
}

// Frees lines in flight, which would otherwise stay enabled with no frame update to finish them.
void TracerProjectile::OnDisable() {
    for (const eng::Ref<eng::LineRenderer>& l : _lines)
        if (eng::LineRenderer* line = l.Get()) line->SetEnabled(false);
}
