/*
 * Keeps the shared skeleton and its body segments as two constant tables, and answers lookups by
 * enum, by name and by rest position from them. Build walks the same tables to create the object
 * hierarchy, bones first and then the segments that hang on them. Enum values are cast straight to
 * row numbers, so the order of the rows and of RigBone and RigSegment must change together.
 */
#include "engine/animation/HumanoidRig.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng::humanoid {

namespace {
constexpr int I(RigBone b) { return static_cast<int>(b); }

// A parent's row must come before its children's, because Build looks the parent up among the
// bones it has already made. Offsets are relative to the parent row, so changing one moves the
// whole branch below it.
const std::array<RigBoneInfo, kBoneCount> kBones = {{
    {"Hips", -1, {0, kHipsHeight, 0}},
    {"Spine", I(RigBone::Hips), {0, 0.10f, 0}},
    {"Chest", I(RigBone::Spine), {0, 0.20f, 0}},
    {"Neck", I(RigBone::Chest), {0, 0.24f, 0}},
    {"Head", I(RigBone::Neck), {0, 0.08f, 0}},
    {"LeftShoulder", I(RigBone::Chest), {-0.04f, 0.20f, 0}},
    {"LeftUpperArm", I(RigBone::LeftShoulder), {-0.14f, 0, 0}},
    {"LeftLowerArm", I(RigBone::LeftUpperArm), {0, -0.28f, 0}},
    {"LeftHand", I(RigBone::LeftLowerArm), {0, -0.26f, 0}},
    {"RightShoulder", I(RigBone::Chest), {0.04f, 0.20f, 0}},
    {"RightUpperArm", I(RigBone::RightShoulder), {0.14f, 0, 0}},
    {"RightLowerArm", I(RigBone::RightUpperArm), {0, -0.28f, 0}},
    {"RightHand", I(RigBone::RightLowerArm), {0, -0.26f, 0}},
    {"LeftUpperLeg", I(RigBone::Hips), {-0.10f, -0.04f, 0}},
    {"LeftLowerLeg", I(RigBone::LeftUpperLeg), {0, -kThighLength, 0}},
    {"LeftFoot", I(RigBone::LeftLowerLeg), {0, -kShinLength, 0}},
    {"RightUpperLeg", I(RigBone::Hips), {0.10f, -0.04f, 0}},
    {"RightLowerLeg", I(RigBone::RightUpperLeg), {0, -kThighLength, 0}},
    {"RightFoot", I(RigBone::RightLowerLeg), {0, -kShinLength, 0}},
}};

// The "Head" segment has the same name as the bone it hangs under, so a search from above that
// visits parents before children meets the bone first.
const std::array<RigSegmentInfo, kSegmentCount> kSegments = {{
    {"LegLD", RigBone::LeftLowerLeg, SegmentShape::Capsule, {0, -0.22f, 0}, {0.065f, 0.46f, 0}},
    {"LegLU", RigBone::LeftUpperLeg, SegmentShape::Capsule, {0, -0.21f, 0}, {0.075f, 0.42f, 0}},
    {"LegRD", RigBone::RightLowerLeg, SegmentShape::Capsule, {0, -0.22f, 0}, {0.065f, 0.46f, 0}},
    {"LegRU", RigBone::RightUpperLeg, SegmentShape::Capsule, {0, -0.21f, 0}, {0.075f, 0.42f, 0}},
    {"Body", RigBone::Spine, SegmentShape::Box, {0, 0.17f, 0}, {0.36f, 0.56f, 0.22f}},
    {"ArmLU", RigBone::LeftUpperArm, SegmentShape::Capsule, {0, -0.14f, 0}, {0.055f, 0.30f, 0}},
    {"ArmLD", RigBone::LeftLowerArm, SegmentShape::Capsule, {0, -0.17f, 0}, {0.05f, 0.36f, 0}},
    {"ArmRU", RigBone::RightUpperArm, SegmentShape::Capsule, {0, -0.14f, 0}, {0.055f, 0.30f, 0}},
    {"ArmRD", RigBone::RightLowerArm, SegmentShape::Capsule, {0, -0.17f, 0}, {0.05f, 0.36f, 0}},
    {"Head", RigBone::Head, SegmentShape::Sphere, {0, 0.11f, 0.01f}, {0.12f, 0, 0}},
}};
}  // namespace

const std::array<RigBoneInfo, kBoneCount>& Bones() { return kBones; }
const std::array<RigSegmentInfo, kSegmentCount>& Segments() { return kSegments; }
// Count is one past the last row and must not be passed.
const RigBoneInfo& Bone(RigBone b) { return kBones[static_cast<size_t>(b)]; }
const RigSegmentInfo& Segment(RigSegment s) { return kSegments[static_cast<size_t>(s)]; }

int BoneIndex(std::string_view name) {
    for (int i = 0; i < kBoneCount; ++i)
        if (kBones[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

// Bones and segments are numbered separately: "Head" is 4 in BoneIndex but 9 here.
int SegmentIndex(std::string_view name) {
    for (int i = 0; i < kSegmentCount; ++i)
        if (kSegments[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

// Adds the offsets from the bone up to the root, which is enough only because no rest pose has a
// rotation. For LeftFoot, y is -0.42 - 0.42 - 0.04 + 0.94 = 0.06, which equals kAnkleHeight.
Vector3 RestModelPosition(RigBone b) {
    Vector3 p{0, 0, 0};
    for (int i = static_cast<int>(b); i >= 0; i = kBones[static_cast<size_t>(i)].parent)
        p += kBones[static_cast<size_t>(i)].restPosition;
    return p;
}

GameObject* Build(World& world, std::string_view name, Transform* parent) {
    GameObject* root = world.CreateObject(std::string(name));
    if (parent) root->transform().SetParent(parent, false);
    // Transforms by bone index, so both loops can find a parent without searching by name.
    std::array<Transform*, kBoneCount> made{};
    for (int i = 0; i < kBoneCount; ++i) {
        const RigBoneInfo& b = kBones[static_cast<size_t>(i)];
        GameObject* o = world.CreateObject(std::string(b.name));
        // Only Hips has parent -1, and it goes directly under the character object.
        Transform* p = b.parent < 0 ? &root->transform() : made[static_cast<size_t>(b.parent)];
        o->transform().SetParent(p, false);
        o->transform().SetLocalPosition(b.restPosition);
        made[static_cast<size_t>(i)] = &o->transform();
    }
    for (const RigSegmentInfo& s : kSegments) {
        GameObject* o = world.CreateObject(std::string(s.name));
        o->transform().SetParent(made[static_cast<size_t>(s.bone)], false);
        o->transform().SetLocalPosition(s.center);
    }
    return root;
}

// Tests the root itself before searching below it, so passing the wanted bone returns that same
// transform.
Transform* FindBone(Transform& root, RigBone b) {
    std::string_view name = Bone(b).name;
    if (root.gameObject().Name() == name) return &root;
    return root.FindDeep(name);
}

}  // namespace eng::humanoid
