/*
 * Fits a character's feet and pelvis to uneven ground by adding offsets just before the full-body
 * solver runs. Enabling hooks Modify to the solver's OnPreSolve; Modify probes under both feet,
 * smooths the heights and adds them.
 */
#include "engine/ik/FootGrounder.h"

#include "engine/core/Time.h"

namespace eng {

void FootGrounder::Describe(Schema<FootGrounder>& s) {
    s.Field("ik", &FootGrounder::ik, "the full-body solver whose feet and body are grounded")
        .Field("layers", &FootGrounder::layers, "layer mask of the ground rays")
        .Field("weight", &FootGrounder::weight, "0..1 master weight")
        .Field("maxStep", &FootGrounder::maxStep, "highest step up or down followed, metres")
        .Field("heightOffset", &FootGrounder::heightOffset, "feet height above the ground")
        .Field("footSpeed", &FootGrounder::footSpeed, "how fast foot heights follow (per second; 0: at once)")
        .Field("pelvisSpeed", &FootGrounder::pelvisSpeed, "how fast the pelvis follows (per second; 0: at once)");
}

void FootGrounder::OnEnable() {
    _first = true;
    if (FullBodySolver* f = ik.Get()) {
        f->OnPreSolve.Add(this, &FootGrounder::Modify);
        // Remembers the solver actually hooked, so OnDisable unhooks that one even if ik has been
        // changed since.
        _hooked = f;
    }
}

void FootGrounder::OnDisable() {
    if (FullBodySolver* f = _hooked.Get()) f->OnPreSolve.Remove(this, &FootGrounder::Modify);
    _hooked = nullptr;
}

float FootGrounder::Probe(const Vector3& foot, const Vector3& rootPos, const Vector3& up) const {
    const GroundQuery& q = query ? query : DefaultGroundQuery();
    if (!q) return 0;
    // From above the foot's place on the root's ground plane, down through the step range.
    Vector3 onPlane = rootPos + ProjectOnPlane(foot - rootPos, up);
    GroundHit hit;
    if (!q(onPlane + up * maxStep, -up, maxStep * 2, layers, hit)) return 0;
    return Clamp(Dot(hit.point - rootPos, up), -maxStep, maxStep) + heightOffset;
}

void FootGrounder::Modify() {
    FullBodySolver* f = _hooked.Get();
    if (!f || !f->Ready() || weight <= 0) return;
    Transform* root = f->Root();
    const Vector3 up = root->Up();
    const Vector3 rootPos = root->Position();
    float l = Probe(f->Bone(RigBone::LeftFoot)->Position(), rootPos, up);
    float r = Probe(f->Bone(RigBone::RightFoot)->Position(), rootPos, up);
    float p = std::min(l, r);  // the lower foot decides how far the pelvis moves
    const float dt = Time::DeltaTime();
    auto follow = [&](float& v, float goal, float speed) {
        // The first solve after enabling jumps to the goal. Later, dt 0.02 at speed 10 covers 0.2
        // of the gap; the clamp stops a long frame from overshooting.
        v = (_first || speed <= 0) ? goal : Lerp(v, goal, Clamp01(dt * speed));
    };
    follow(_left, l, footSpeed);
    follow(_right, r, footSpeed);
    follow(_pelvis, p, pelvisSpeed);
    _first = false;
    const float w = Clamp01(weight);
    // Adds to the offsets, so what others have put there is kept.
    f->leftFoot.positionOffset += up * (_left * w);
    f->rightFoot.positionOffset += up * (_right * w);
    f->body.positionOffset += up * (_pelvis * w);
}

}  // namespace eng
