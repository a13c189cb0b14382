/*
 * Adds a weighted offset to one effector whenever the solver raises OnPreSolve, for as long as the
 * component is enabled.
 */
#include "engine/ik/OffsetPose.h"

namespace eng {

void OffsetPose::Describe(Schema<OffsetPose>& s) {
    s.Field("ik", &OffsetPose::ik, "the full-body solver that is offset")
        .Field("weight", &OffsetPose::weight, "0..1")
        .Field("effector", &OffsetPose::effector, "the effector that moves")
        .Field("offset", &OffsetPose::offset, "offset in the character root's axes");
}

void OffsetPose::OnEnable() {
    if (FullBodyIK* f = ik.Get()) {
        f->OnPreSolve.Add(this, &OffsetPose::Modify);
        // Remembered so that OnDisable unhooks this same solver even if ik has been changed since.
        _hooked = f;
    }
}

void OffsetPose::OnDisable() {
    if (FullBodyIK* f = _hooked.Get()) f->OnPreSolve.Remove(this, &OffsetPose::Modify);
    _hooked = nullptr;
}

void OffsetPose::Modify() {
    FullBodyIK* f = _hooked.Get();
    if (!f || weight <= 0) return;
    f->GetEffector(effector).positionOffset += f->Root()->Rotation() * (offset * Clamp01(weight));
}

}  // namespace eng
