/*
 * Shifts one effector from the solver's OnPreSolve event, which it joins on enable and leaves on
 * disable.
 */
#include "engine/ik/PoseOffset.h"

namespace eng {

void PoseOffset::Describe(Schema<PoseOffset>& s) {
    s.Field("ik", &PoseOffset::ik, "the full-body solver that is offset")
        .Field("weight", &PoseOffset::weight, "0..1")
        .Field("effector", &PoseOffset::effector, "the effector that moves")
        .Field("offset", &PoseOffset::offset, "offset in the character root's axes");
}

void PoseOffset::OnEnable() {
    if (FullBodySolver* f = ik.Get()) {
        f->OnPreSolve.Add(this, &PoseOffset::Modify);
        // Modify and OnDisable use this reference and not ik, so a new ik takes effect at the next
        // enable.
        _hooked = f;
    }
}

void PoseOffset::OnDisable() {
    if (FullBodySolver* f = _hooked.Get()) f->OnPreSolve.Remove(this, &PoseOffset::Modify);
    _hooked = nullptr;
}

void PoseOffset::Modify() {
    FullBodySolver* f = _hooked.Get();
    if (!f || weight <= 0) return;
    // Added, not assigned, so other offsets on the same effector are kept.
    f->GetEffector(effector).positionOffset += f->Root()->Rotation() * (offset * Clamp01(weight));
}

}  // namespace eng
