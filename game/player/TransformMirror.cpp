/*
 * Applies four separate edits to four lists of transforms, each in local space; empty references
 * are skipped. A transform may stand in several lists, and the edits then add up in the order
 * below.
 */
#include "game/player/TransformMirror.h"

void TransformMirror::Describe(eng::Schema<TransformMirror>& s) {
    s.Field("_scaleTargetsT", &TransformMirror::_scaleTargetsT, "local scale set to the axis factors")
        .Field("_posTargetsT", &TransformMirror::_posTargetsT, "local position multiplied by the axis factors")
        .Field("_axisMult", &TransformMirror::_axisMult, "per-axis factors, -1 on the mirrored axis")
        .Field("_rotateTargetsT", &TransformMirror::_rotateTargetsT, "turned 180 degrees about the rotate axis")
        .Field("_rotateAxis", &TransformMirror::_rotateAxis, "axis of the half turn")
        .Field("_mirrorAnglesTargetsT", &TransformMirror::_mirrorAnglesTargetsT, "local angles multiplied by the angle factors")
        .Field("_mirrorAnglesMult", &TransformMirror::_mirrorAnglesMult, "per-angle factors")
        .Op("InverseSide", &TransformMirror::InverseSide);
}

void TransformMirror::InverseSide() {
    // With factors (-1, 1, 1), (0.2, 1, 0.3) becomes (-0.2, 1, 0.3); a second call brings it back.
    for (auto& r : _posTargetsT)
        if (eng::Transform* t = r.Get()) t->SetLocalPosition(eng::Scale(t->LocalPosition(), _axisMult));
    // The scale is replaced, not multiplied: a former scale of 2 is lost, and a second call does
    // not undo the mirroring.
    for (auto& r : _scaleTargetsT)
        if (eng::Transform* t = r.Get()) t->SetLocalScale(_axisMult);
    // Multiplied from the left, so the axis is taken in the parent's space and not in the target's
    // own.
    for (auto& r : _rotateTargetsT)
        if (eng::Transform* t = r.Get()) t->SetLocalRotation(eng::AngleAxis(180, _rotateAxis) * t->LocalRotation());
    for (auto& r : _mirrorAnglesTargetsT)
        if (eng::Transform* t = r.Get()) t->SetLocalEulerAngles(eng::Scale(t->LocalEulerAngles(), _mirrorAnglesMult));
}
