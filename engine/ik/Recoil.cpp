/*
 * Keeps a kick as a start amount and a time, and works out what is left of it whenever asked. Fire
 * restarts the fade, and Modify, called from the solver's OnPreSolve, turns the current amount
 * into hand and body offsets.
 */
#include "engine/ik/Recoil.h"

#include "engine/core/Time.h"

namespace eng {

void Recoil::Describe(Schema<Recoil>& s) {
    s.Field("ik", &Recoil::ik, "the full-body solver the kick acts on")
        .Field("aimSpace", &Recoil::aimSpace, "offsets are in this transform's axes (default: the character root)")
        .Field("effector", &Recoil::effector, "the hand that holds the weapon")
        .Field("handOffset", &Recoil::handOffset, "hand offset per unit magnitude")
        .Field("bodyOffset", &Recoil::bodyOffset, "body offset per unit magnitude")
        .Field("duration", &Recoil::duration, "seconds for a kick to die out")
        .Field("maxMagnitude", &Recoil::maxMagnitude, "cap of kicks that add up");
}

void Recoil::OnEnable() {
    if (FullBodyIK* f = ik.Get()) {
        f->OnPreSolve.Add(this, &Recoil::Modify);
        _hooked = f;
    }
}

void Recoil::OnDisable() {
    if (FullBodyIK* f = _hooked.Get()) f->OnPreSolve.Remove(this, &Recoil::Modify);
    _hooked = nullptr;
}

float Recoil::Amount() const {
    // A zero duration would divide by zero below; it means no kick at all.
    if (duration <= 0) return 0;
    float t = static_cast<float>(Time::GameTime() - _fireTime);
    return _startAmount * Clamp01(1 - t / duration);
}

void Recoil::Fire(float magnitude) {
    // Amount must be read before the fire time changes. A kick of 1 that is half faded leaves 0.5,
    // so another of 1 starts at 1.5, unless the cap is lower.
    _startAmount = std::min(Amount() + magnitude, maxMagnitude);
    _fireTime = Time::GameTime();
}

void Recoil::Modify() {
    FullBodyIK* f = _hooked.Get();
    float a = Amount();
    if (!f || a <= 0) return;
    Transform* space = aimSpace.Get() ? aimSpace.Get() : f->Root();
    const Quaternion r = space->Rotation();
    f->GetEffector(effector).positionOffset += r * (handOffset * a);
    f->body.positionOffset += r * (bodyOffset * a);
}

}  // namespace eng
