/*
 * Pushes the hand and body effectors by an amount that fades in a straight line from the last
 * shot. No per-frame update is needed: Fire stores a start amount and a time, and Modify derives
 * the rest during the solver's OnPreSolve.
 */
#include "engine/ik/RecoilSolver.h"

#include "engine/core/Time.h"

namespace eng {

void RecoilSolver::Describe(Schema<RecoilSolver>& s) {
    s.Field("ik", &RecoilSolver::ik, "the full-body solver the kick acts on")
        .Field("aimSpace", &RecoilSolver::aimSpace, "offsets are in this transform's axes (default: the character root)")
        .Field("effector", &RecoilSolver::effector, "the hand that holds the weapon")
        .Field("handOffset", &RecoilSolver::handOffset, "hand offset per unit magnitude")
        .Field("bodyOffset", &RecoilSolver::bodyOffset, "body offset per unit magnitude")
        .Field("duration", &RecoilSolver::duration, "seconds for a kick to die out")
        .Field("maxMagnitude", &RecoilSolver::maxMagnitude, "cap of kicks that add up");
}

void RecoilSolver::OnEnable() {
    if (FullBodySolver* f = ik.Get()) {
        f->OnPreSolve.Add(this, &RecoilSolver::Modify);
        _hooked = f;
    }
}

void RecoilSolver::OnDisable() {
    if (FullBodySolver* f = _hooked.Get()) f->OnPreSolve.Remove(this, &RecoilSolver::Modify);
    _hooked = nullptr;
}

float RecoilSolver::Amount() const {
    if (duration <= 0) return 0;
    // Subtracting in double before the cast keeps short intervals exact late in a long session.
    float t = static_cast<float>(Time::GameTime() - _fireTime);
    // With the default 0.3 seconds, a kick of 2 is down to 1 after 0.15 seconds, and the clamp
    // holds it at 0 from 0.3 on.
    return _startAmount * Clamp01(1 - t / duration);
}

void RecoilSolver::Fire(float magnitude) {
    // What remains of the last kick is carried over, then the sum is capped.
    _startAmount = std::min(Amount() + magnitude, maxMagnitude);
    _fireTime = Time::GameTime();
}

void RecoilSolver::Modify() {
    FullBodySolver* f = _hooked.Get();
    float a = Amount();
    if (!f || a <= 0) return;
    Transform* space = aimSpace.Get() ? aimSpace.Get() : f->Root();
    const Quaternion r = space->Rotation();
    f->GetEffector(effector).positionOffset += r * (handOffset * a);
    f->body.positionOffset += r * (bodyOffset * a);
}

}  // namespace eng
