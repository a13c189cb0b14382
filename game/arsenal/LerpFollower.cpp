/*
 * Moves its own transform by a fixed share of the remaining gap each frame.
 */
#include "game/arsenal/LerpFollower.h"

void LerpFollower::Describe(eng::Schema<LerpFollower>& s) {
    s.Field("Target", &LerpFollower::Target, "the transform followed");
}

void LerpFollower::OnCreate() { _t = &transform(); }

void LerpFollower::OnFrame() {
    eng::Transform* target = Target.Get();
    eng::Transform* t = _t.Get();
    if (!target || !t) return;
    const eng::Vector3 p = t->Position();
    // A gap of 10 m becomes 8, then 6.4: fast at first, then ever slower.
    t->SetPosition(p + (target->Position() - p) * kShare);
}
