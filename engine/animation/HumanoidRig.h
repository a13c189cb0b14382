#pragma once
// The humanoid rig every character shares: a skeleton of named bones ("Hips" at the root, each
// bone's rest pose with identity rotation, arms hanging down, facing +Z) and ten body segments
// parented to the bones, the renderable pieces that skins and implants hide and swap. Clips,
// the puppet and the IK solvers read this description; assets/templates/Humanoid.json is
// written from it by tools/clipgen.
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Transform;
class World;

enum class RigBone : int {
    Hips, Spine, Chest, Neck, Head,
    LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
    RightShoulder, RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot,
    RightUpperLeg, RightLowerLeg, RightFoot,
    Count
};

struct RigBoneInfo {
    std::string_view name;
    int parent;             // index into the bone table, -1 for the root
    Vector3 restPosition;   // local to the parent (the root: local to the character object)
};

// Shapes of the segments, sized so the puppet can build matching colliders.
enum class SegmentShape { Capsule, Box, Sphere };

// Indexed like the game's renderer elements.
enum class RigSegment : int { LegLD, LegLU, LegRD, LegRU, Body, ArmLU, ArmLD, ArmRU, ArmRD, Head, Count };

struct RigSegmentInfo {
    std::string_view name;
    RigBone bone;           // the bone it hangs under
    SegmentShape shape;
    Vector3 center;         // local to the bone
    Vector3 size;           // box: full extents; capsule: (radius, height, 0) along local Y; sphere: (radius)
};

namespace humanoid {

inline constexpr int kBoneCount = static_cast<int>(RigBone::Count);
inline constexpr int kSegmentCount = static_cast<int>(RigSegment::Count);

const std::array<RigBoneInfo, kBoneCount>& Bones();
const std::array<RigSegmentInfo, kSegmentCount>& Segments();
const RigBoneInfo& Bone(RigBone b);
const RigSegmentInfo& Segment(RigSegment s);
// -1 when no bone has that name.
int BoneIndex(std::string_view name);
int SegmentIndex(std::string_view name);

// Lengths the gait generator and the IK rely on.
inline constexpr float kThighLength = 0.42f;
inline constexpr float kShinLength = 0.42f;
inline constexpr float kAnkleHeight = 0.06f;  // the foot bone's height above the sole
inline constexpr float kHipsHeight = 0.94f;   // rest height of the Hips bone above the feet

// The first of root and its descendants named like the bone, or null.
Transform* FindBone(Transform& root, RigBone b);

// Rest pose of a bone in the character object's space (rotations are identity at rest).
Vector3 RestModelPosition(RigBone b);

// Builds the skeleton and segments under `parent` (or at the scene root) in code, the same
// hierarchy the template has. Returns the character object (the parent of "Hips").
GameObject* Build(World& world, std::string_view name = "Humanoid", Transform* parent = nullptr);

}  // namespace humanoid
}  // namespace eng
