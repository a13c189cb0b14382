/*
 * Recomputes the facing from both current positions each frame, and does nothing while either
 * transform is missing.
 */
#include "game/core/world/LookAtRotation.h"

void LookAtRotation::Describe(eng::Schema<LookAtRotation>& s) {
    s.Field("_t", &LookAtRotation::_t, "the transform turned")
        .Field("_target", &LookAtRotation::_target, "what it faces");
}

void LookAtRotation::OnFrame() {
    eng::Transform* t = _t.Get();
    eng::Transform* target = _target.Get();
    if (!t || !target) return;
    const eng::Vector3 d = target->Position() - t->Position();
    // A direction needs some length; 1e-12 squared means closer than a millionth of a unit.
    if (eng::SqrMagnitude(d) < 1e-12f) return;
    t->SetRotation(eng::LookRotation(d, eng::Vec3Up));
}
