/*
 * Moves a humanoid's hips, legs and arms toward weighted goals. Goals are first refreshed from
 * their targets, then OnPreSolve lets listeners add offsets, and then the hips move before the
 * limbs that hang from them. The legs aim for foot poses recorded before the hip move, while the
 * arms start from where the hands are after it. Nothing is solved or raised until FindBones has
 * found the required bones.
 */
#include "engine/ik/FullBodySolver.h"

#include "engine/ik/IkMath.h"

namespace eng {

// A key missing from the object leaves that member as it was, while an unknown key throws.
// positionOffset is run-time state and has no key.
void Serde<IKEffector>::Read(const Json& j, IKEffector& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("an effector object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "target") Serde<Ref<Transform>>::Read(*it, m.target, ctx);
        else if (k == "position") Serde<Vector3>::Read(*it, m.position, ctx);
        else if (k == "rotation") Serde<Quaternion>::Read(*it, m.rotation, ctx);
        else if (k == "positionWeight") Serde<float>::Read(*it, m.positionWeight, ctx);
        else if (k == "rotationWeight") Serde<float>::Read(*it, m.rotationWeight, ctx);
        else throw SettingError("unknown effector setting '" + k +
                                "' (expected target, position, rotation, positionWeight, rotationWeight)");
    }
}

Json Serde<IKEffector>::Write(const IKEffector& m, SaveContext& ctx) {
    return Json{{"target", Serde<Ref<Transform>>::Write(m.target, ctx)},
                {"position", Serde<Vector3>::Write(m.position, ctx)},
                {"rotation", Serde<Quaternion>::Write(m.rotation, ctx)},
                {"positionWeight", m.positionWeight},
                {"rotationWeight", m.rotationWeight}};
}

void Serde<IKEffector>::Copy(const IKEffector& s, IKEffector& d, CopyContext& ctx) {
    Serde<Ref<Transform>>::Copy(s.target, d.target, ctx);
    d.position = s.position;
    d.rotation = s.rotation;
    d.positionWeight = s.positionWeight;
    d.rotationWeight = s.rotationWeight;
    // An offset pending on the source belongs to its own solve, so the copy starts without one.
    d.positionOffset = Vec3Zero;
}

void FullBodySolver::Describe(Schema<FullBodySolver>& s) {
    s.Field("root", &FullBodySolver::root, "character root; bones are found under it by name (default: this object)")
        .Field("body", &FullBodySolver::body, "pelvis effector")
        .Field("leftHand", &FullBodySolver::leftHand, "left hand effector")
        .Field("rightHand", &FullBodySolver::rightHand, "right hand effector")
        .Field("leftFoot", &FullBodySolver::leftFoot, "left foot effector")
        .Field("rightFoot", &FullBodySolver::rightFoot, "right foot effector");
}

IKEffector& FullBodySolver::GetEffector(FullBodyEffector e) {
    switch (e) {
        case FullBodyEffector::LeftHand: return leftHand;
        case FullBodyEffector::RightHand: return rightHand;
        case FullBodyEffector::LeftFoot: return leftFoot;
        case FullBodyEffector::RightFoot: return rightFoot;
        default: return body;
    }
}

void FullBodySolver::OnCreate() { FindBones(); }

void FullBodySolver::FindBones() {
    Transform* r = Root();
    for (size_t i = 0; i < _bones.size(); ++i) _bones[i] = humanoid::FindBone(*r, static_cast<RigBone>(i));
    _ready = true;
    // Only these bones are required. Another bone may stay null in _bones, so code that reads one
    // through Bone() must check it even when _ready is true.
    for (RigBone b : {RigBone::Hips, RigBone::LeftUpperArm, RigBone::LeftLowerArm, RigBone::LeftHand,
                        RigBone::RightUpperArm, RigBone::RightLowerArm, RigBone::RightHand,
                        RigBone::LeftUpperLeg, RigBone::LeftLowerLeg, RigBone::LeftFoot,
                        RigBone::RightUpperLeg, RigBone::RightLowerLeg, RigBone::RightFoot})
        if (!Bone(b)) _ready = false;
}

namespace {
void ReadGoal(IKEffector& e) {
    if (Transform* t = e.target.Get()) {
        e.position = t->Position();
        e.rotation = t->Rotation();
    }
}
// 1e-12 is a squared length, so an offset longer than 1e-6 wakes an effector whose weights are
// both 0.
bool Active(const IKEffector& e) {
    return e.positionWeight > 0 || e.rotationWeight > 0 || SqrMagnitude(e.positionOffset) > 1e-12f;
}
}  // namespace

// After a body move even an inactive foot is solved: with weight 0 and no offset the goal is
// animPos, so the leg bends to put the foot back. If the hips drop by 0.1, the foot keeps its
// height and the knee takes up the difference.
void FullBodySolver::SolveLeg(IKEffector& e, RigBone upper, RigBone lower, RigBone foot, const Vector3& animPos,
                          const Quaternion& animRot, bool bodyMoved) {
    if (!bodyMoved && !Active(e)) return;
    Transform* f = Bone(foot);
    Vector3 goal = Lerp(animPos, e.position, Clamp01(e.positionWeight)) + e.positionOffset;
    // The weight is already in goal, hence 1.0 here; passing it again would apply it twice. The
    // current upper-to-lower direction keeps the knee bending the way it does now.
    ik::SolveTwoBone(*Bone(upper), *Bone(lower), *f, goal, 1.0f, Bone(lower)->Position() - Bone(upper)->Position());
    f->SetRotation(Slerp(animRot, e.rotation, Clamp01(e.rotationWeight)));
}

void FullBodySolver::SolveArm(IKEffector& e, RigBone upper, RigBone lower, RigBone hand) {
    if (!Active(e)) return;
    Transform* h = Bone(hand);
    // Read before the two-bone solve, which turns the hand along with its parents.
    const Quaternion animRot = h->Rotation();
    Vector3 goal = Lerp(h->Position(), e.position, Clamp01(e.positionWeight)) + e.positionOffset;
    ik::SolveTwoBone(*Bone(upper), *Bone(lower), *h, goal, 1.0f, Bone(lower)->Position() - Bone(upper)->Position());
    h->SetRotation(Slerp(animRot, e.rotation, Clamp01(e.rotationWeight)));
}

void FullBodySolver::SolveNow() {
    if (!_ready) return;
    // Nothing to move and no modifier to ask (a crowd of bots idles here): skip the bone reads.
    if (OnPreSolve.Count() == 0 && !Active(body) && !Active(leftHand) && !Active(rightHand) && !Active(leftFoot) &&
        !Active(rightFoot)) {
        // Listeners of OnPostSolve still get their call on this shortcut.
        OnPostSolve.Raise();
        return;
    }
    for (IKEffector* e : {&body, &leftHand, &rightHand, &leftFoot, &rightFoot}) ReadGoal(*e);
    OnPreSolve.Raise();

    // Planted feet: the animated foot poses before the body moves.
    const Vector3 lfPos = Bone(RigBone::LeftFoot)->Position();
    const Quaternion lfRot = Bone(RigBone::LeftFoot)->Rotation();
    const Vector3 rfPos = Bone(RigBone::RightFoot)->Position();
    const Quaternion rfRot = Bone(RigBone::RightFoot)->Rotation();

    bool bodyMoved = false;
    if (Active(body)) {
        Transform* hips = Bone(RigBone::Hips);
        // The offset comes after the blend, so the weight does not scale it. With hips at height
        // 1.0, a goal at 0.6, weight 0.25 and offset -0.1, the result is 0.9 - 0.1 = 0.8.
        Vector3 p = Lerp(hips->Position(), body.position, Clamp01(body.positionWeight)) + body.positionOffset;
        hips->SetPosition(p);
        if (body.rotationWeight > 0) hips->SetRotation(Slerp(hips->Rotation(), body.rotation, Clamp01(body.rotationWeight)));
        bodyMoved = true;
    }
    SolveLeg(leftFoot, RigBone::LeftUpperLeg, RigBone::LeftLowerLeg, RigBone::LeftFoot, lfPos, lfRot, bodyMoved);
    SolveLeg(rightFoot, RigBone::RightUpperLeg, RigBone::RightLowerLeg, RigBone::RightFoot, rfPos, rfRot,
             bodyMoved);
    SolveArm(leftHand, RigBone::LeftUpperArm, RigBone::LeftLowerArm, RigBone::LeftHand);
    SolveArm(rightHand, RigBone::RightUpperArm, RigBone::RightLowerArm, RigBone::RightHand);

    // Modifiers may add with +=, so an offset left here would pile up from solve to solve.
    for (IKEffector* e : {&body, &leftHand, &rightHand, &leftFoot, &rightFoot}) e->positionOffset = Vec3Zero;
    OnPostSolve.Raise();
}

}  // namespace eng
