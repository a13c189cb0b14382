/*
 * Finds humanoid bones by trying a row of known names for each one, in order of preference. The
 * HumanBone value is the row index, and the first column doubles as the bone's reported name.
 */
#include "engine/ik/HumanoidBones.h"

#include "engine/core/Transform.h"

namespace eng {

namespace {
// The first name of each row is the rig's own; the rest are common alternatives.
constexpr int kAlternatives = 4;
// Rows must stay in the order of HumanBone. A null ends a row, so names go in from the left
// without gaps.
constexpr const char* kNames[static_cast<size_t>(HumanBone::Count)][kAlternatives] = {
    {"Hips", "Pelvis", nullptr, nullptr},
    {"Spine", "Spine1", nullptr, nullptr},
    {"Chest", "Spine2", "UpperChest", nullptr},
    {"Neck", nullptr, nullptr, nullptr},
    {"Head", nullptr, nullptr, nullptr},
    {"LeftUpperArm", "LeftArm", "UpperArm.L", nullptr},
    {"LeftLowerArm", "LeftForeArm", "LeftForearm", "LowerArm.L"},
    {"LeftHand", "Hand.L", nullptr, nullptr},
    {"RightUpperArm", "RightArm", "UpperArm.R", nullptr},
    {"RightLowerArm", "RightForeArm", "RightForearm", "LowerArm.R"},
    {"RightHand", "Hand.R", nullptr, nullptr},
    {"LeftUpperLeg", "LeftUpLeg", "LeftThigh", "UpperLeg.L"},
    {"LeftLowerLeg", "LeftLeg", "LeftCalf", "LowerLeg.L"},
    {"LeftFoot", "Foot.L", nullptr, nullptr},
    {"RightUpperLeg", "RightUpLeg", "RightThigh", "UpperLeg.R"},
    {"RightLowerLeg", "RightLeg", "RightCalf", "LowerLeg.R"},
    {"RightFoot", "Foot.R", nullptr, nullptr},
};
}  // namespace

Transform* FindHumanBone(Transform& root, HumanBone bone) {
    // Each name is searched through the whole tree before the next is tried, so a deep "Chest"
    // beats a "Spine2" nearer the root.
    for (const char* name : kNames[static_cast<size_t>(bone)]) {
        if (!name) break;
        if (root.gameObject().Name() == name) return &root;
        if (Transform* t = root.FindDeep(name)) return t;
    }
    return nullptr;
}

std::string_view HumanBoneName(HumanBone bone) { return kNames[static_cast<size_t>(bone)][0]; }

}  // namespace eng
