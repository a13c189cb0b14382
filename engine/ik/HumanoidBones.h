#pragma once
// Finds the bones of a humanoid rig by name under a root, for solvers and the puppet whose bone
// settings are left empty in the scene file.
#include <string_view>

namespace eng {

class Transform;

enum class HumanBone {
    Hips, Spine, Chest, Neck, Head,
    LeftUpperArm, LeftLowerArm, LeftHand,
    RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
    Count
};

// The first descendant of root (root included) named like the bone, or null.
Transform* FindHumanBone(Transform& root, HumanBone bone);
std::string_view HumanBoneName(HumanBone bone);

}  // namespace eng
