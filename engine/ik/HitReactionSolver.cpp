/*
 * Turns hits on mapped colliders into short flinches of a full-body solver. Hit records the force,
 * point and start time in one of a fixed set of slots. On each solve Modify adds effector offsets
 * before the limbs are solved, and AfterSolve turns bones on top of the solved pose. Both take
 * their strength from Curve, so a reaction ends through game time alone and its slot needs no
 * clearing.
 */
#include "engine/ik/HitReactionSolver.h"

#include "engine/core/Time.h"

namespace eng {

void Serde<HitPoint>::Read(const Json& j, HitPoint& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("a hit point object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "collider") Serde<Ref<Component>>::Read(*it, m.collider, ctx);
        else if (k == "effector") Serde<FullBodyEffector>::Read(*it, m.effector, ctx);
        else if (k == "effectorWeight") Serde<float>::Read(*it, m.effectorWeight, ctx);
        else if (k == "bone") Serde<Ref<Transform>>::Read(*it, m.bone, ctx);
        else if (k == "boneWeight") Serde<float>::Read(*it, m.boneWeight, ctx);
        else throw SettingError("unknown hit point setting '" + k +
                                "' (expected collider, effector, effectorWeight, bone, boneWeight)");
    }
}

Json Serde<HitPoint>::Write(const HitPoint& m, SaveContext& ctx) {
    return Json{{"collider", Serde<Ref<Component>>::Write(m.collider, ctx)},
                {"effector", Serde<FullBodyEffector>::Write(m.effector, ctx)},
                {"effectorWeight", m.effectorWeight},
                {"bone", Serde<Ref<Transform>>::Write(m.bone, ctx)},
                {"boneWeight", m.boneWeight}};
}

void Serde<HitPoint>::Copy(const HitPoint& s, HitPoint& d, CopyContext& ctx) {
    Serde<Ref<Component>>::Copy(s.collider, d.collider, ctx);
    d.effector = s.effector;
    d.effectorWeight = s.effectorWeight;
    Serde<Ref<Transform>>::Copy(s.bone, d.bone, ctx);
    d.boneWeight = s.boneWeight;
}

void HitReactionSolver::Describe(Schema<HitReactionSolver>& s) {
    s.Field("ik", &HitReactionSolver::ik, "the full-body solver that flinches")
        .Field("hitPoints", &HitReactionSolver::hitPoints, "collider to effector and bone map")
        .Field("length", &HitReactionSolver::length, "seconds of one reaction")
        .Field("offsetScale", &HitReactionSolver::offsetScale, "effector offset per unit force at the peak, metres")
        .Field("maxOffset", &HitReactionSolver::maxOffset, "cap of one reaction's offset, metres")
        .Field("boneAngle", &HitReactionSolver::boneAngle, "bone turn per unit force at the peak, degrees")
        .Field("maxAngle", &HitReactionSolver::maxAngle, "cap of one reaction's turn, degrees");
}

// ik is read only here, so a solver assigned while this component is enabled takes effect at the
// next enable.
void HitReactionSolver::OnEnable() {
    if (FullBodySolver* f = ik.Get()) {
        f->OnPreSolve.Add(this, &HitReactionSolver::Modify);
        f->OnPostSolve.Add(this, &HitReactionSolver::AfterSolve);
        _hooked = f;
    }
}

void HitReactionSolver::OnDisable() {
    // Unhooks from the remembered solver, because ik may have been pointed at another one since
    // OnEnable.
    if (FullBodySolver* f = _hooked.Get()) {
        f->OnPreSolve.Remove(this, &HitReactionSolver::Modify);
        f->OnPostSolve.Remove(this, &HitReactionSolver::AfterSolve);
    }
    _hooked = nullptr;
}

bool HitReactionSolver::Hit(const Component* collider, const Vector3& force, const Vector3& point) {
    if (!collider) return false;
    int index = -1;
    // There is no break, so if a collider is mapped twice the last entry wins.
    for (size_t i = 0; i < hitPoints.size(); ++i)
        if (hitPoints[i].collider.Get() == collider) index = static_cast<int>(i);
    if (index < 0) return false;
    // A new hit takes a free slot, else the oldest one.
    Active* slot = &_active[0];
    for (Active& a : _active) {
        if (a.point < 0 || Curve(a) <= 0) {
            slot = &a;
            break;
        }
        if (a.start < slot->start) slot = &a;
    }
    slot->point = index;
    slot->force = force;
    slot->at = point;
    slot->start = Time::GameTime();
    return true;
}

// Half a sine wave over length. With length 0.3, a hit is at about 0.71 after 0.075 s, at 1 after
// 0.15 s, and back to 0 from 0.3 s on. A length of 0 or less returns early, which avoids the
// division and switches reactions off.
float HitReactionSolver::Curve(const Active& a) const {
    if (a.point < 0 || length <= 0) return 0;
    float t = static_cast<float>(Time::GameTime() - a.start) / length;
    if (t < 0 || t >= 1) return 0;
    return std::sin(t * math::PI);  // up and back down
}

bool HitReactionSolver::InProgress() const {
    for (const Active& a : _active)
        if (Curve(a) > 0) return true;
    return false;
}

void HitReactionSolver::Modify() {
    FullBodySolver* f = _hooked.Get();
    if (!f) return;
    for (const Active& a : _active) {
        float c = Curve(a);
        // The slot keeps an index, not a copy, and hitPoints may have shrunk since the hit.
        if (c <= 0 || a.point >= static_cast<int>(hitPoints.size())) continue;
        const HitPoint& hp = hitPoints[static_cast<size_t>(a.point)];
        // At the peak with scale 0.1 and weight 1, a force of 2 gives 0.2, while a force of 5
        // gives 0.5 and is cut to 0.3. The cap holds per reaction, so several on one effector can
        // add up to more.
        Vector3 offset = ClampMagnitude(a.force * (offsetScale * hp.effectorWeight * c), maxOffset);
        f->GetEffector(hp.effector).positionOffset += offset;
    }
}

void HitReactionSolver::AfterSolve() {
    for (const Active& a : _active) {
        float c = Curve(a);
        if (c <= 0 || a.point >= static_cast<int>(hitPoints.size())) continue;
        const HitPoint& hp = hitPoints[static_cast<size_t>(a.point)];
        Transform* bone = hp.bone.Get();
        if (!bone) continue;
        // Turn the bone as the force would, about the axis from the bone to the hit point.
        Vector3 arm = a.at - bone->Position();
        Vector3 axis = Cross(arm, a.force);
        // With no force, or a force pointing straight along the arm, there is no axis to turn
        // about.
        if (SqrMagnitude(axis) < 1e-12f) continue;
        // At the peak with boneAngle 15 and weight 1, a force of 2 turns 30 degrees, and a force
        // of 4 would turn 60 but stops at 45.
        float deg = std::min(Magnitude(a.force) * boneAngle * hp.boneWeight * c, maxAngle);
        bone->SetRotation(AngleAxis(deg, Normalized(axis)) * bone->Rotation());
    }
}

}  // namespace eng
