/*
 * Splits the following in two: ManualUpdate stores the target's pose and OnFrame moves toward the
 * stored one, so a lost target leaves the last sample in force.
 */
#include "game/core/world/LinkPosition.h"

void LinkPosition::Describe(eng::Schema<LinkPosition>& s) {
    s.Field("_target", &LinkPosition::_target, "the transform followed, sampled after the IK");
}

void LinkPosition::OnCreate() { _t = &transform(); }

void LinkPosition::ManualUpdate() {
    eng::Transform* target = _target.Get();
    if (!target) return;
    _targetPos = target->Position();
    _targetRot = target->Rotation();
    _sampled = true;
}

void LinkPosition::OnFrame() {
    // An unsampled pose would be the origin: nothing to follow yet.
    if (!_sampled) return;
    // From 10 units away, 2 remain after one frame and 0.4 after two.
    _t->SetPosition(eng::Lerp(_t->Position(), _targetPos, kFollow));
    _t->SetRotation(_targetRot);
}
