#pragma once
// Full-body effectors on a humanoid rig: the body (pelvis) and the two hands and feet, each with a
// position and rotation goal and weights. Modifiers (grounder, recoil, hit reaction, offset pose)
// add offsets in OnPreSolve; offsets apply even at weight 0 and are cleared after each solve.
// Feet stay where the animation put them while the body moves; hands ride along with it.
#include <array>

#include "engine/animation/HumanoidRig.h"
#include "engine/ik/IKSolver.h"

namespace eng {

enum class FullBodyEffector { Body = 0, LeftHand = 1, RightHand = 2, LeftFoot = 3, RightFoot = 4, Count = 5 };

template <>
struct EnumNames<FullBodyEffector> {
    static constexpr const char* kNames[] = {"Body", "LeftHand", "RightHand", "LeftFoot", "RightFoot"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 5;
};

struct IKEffector {
    // Settings
    Ref<Transform> target;  // when set, position and rotation follow it
    Vector3 position{0, 0, 0};
    Quaternion rotation = QuatIdentity();
    float positionWeight = 0;
    float rotationWeight = 0;
    // Run-time: added by modifiers for one solve.
    Vector3 positionOffset{0, 0, 0};
};

template <>
struct Serde<IKEffector> {
    static void Read(const Json& j, IKEffector& m, LoadContext& ctx);
    static Json Write(const IKEffector& m, SaveContext& ctx);
    static void Copy(const IKEffector& s, IKEffector& d, CopyContext& ctx);
};

class FullBodySolver : public IKSolver {
    ENG_COMPONENT(FullBodySolver, IKSolver)
public:
    static void Describe(Schema<FullBodySolver>& s);

    // Settings
    Ref<Transform> root;  // character root; bones are found under it by name
    IKEffector body, leftHand, rightHand, leftFoot, rightFoot;

    IKEffector& GetEffector(FullBodyEffector e);
    Transform* Bone(RigBone b) const { return _bones[static_cast<size_t>(b)]; }
    Transform* Root() const { return root.Get() ? root.Get() : &transform(); }
    bool Ready() const { return _ready; }
    // Looks the bones up again (after the rig changed).
    void FindBones();

    // Modifiers hook these.
    Event<> OnPreSolve;
    Event<> OnPostSolve;

protected:
    void OnCreate() override;
    void SolveNow() override;

private:
    void SolveLeg(IKEffector& e, RigBone upper, RigBone lower, RigBone foot, const Vector3& animPos,
                  const Quaternion& animRot, bool bodyMoved);
    void SolveArm(IKEffector& e, RigBone upper, RigBone lower, RigBone hand);
    std::array<Transform*, static_cast<size_t>(RigBone::Count)> _bones{};
    bool _ready = false;
};

}  // namespace eng
