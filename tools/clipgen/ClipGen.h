#pragma once
// The clip generator's pieces: a sampled pose per bone, clips built by sampling a pose function,
// the leg solver that plants the feet, and the clip sets (gaits, poses) it writes.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/Math.h"

namespace clipgen {

using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;
using eng::RigBone;
constexpr int kBones = eng::humanoid::kBoneCount;

struct Pose {
    std::array<Quaternion, kBones> local;  // local rotations
    Vector3 hips{0, eng::humanoid::kHipsHeight, 0};
    Vector3 root{0, 0, 0};  // cumulative root motion
    float rootYaw = 0;
    float leftFootIK = 0, rightFootIK = 0;
    Pose();
    Quaternion& operator[](RigBone b) { return local[static_cast<size_t>(b)]; }
};

struct Event {
    std::string name;
    float time;
};

struct ClipRecipe {
    std::string name;
    float length = 1;
    bool loop = true;
    float averageSpeed = 0;
    bool footCurves = false;
    std::vector<Event> events;
    std::function<Pose(float time)> pose;
};

// Samples the recipe at 30 Hz into the clip file's JSON.
nlohmann::json BuildClip(const ClipRecipe& recipe);

// Rotations by the engine's conventions: pitch about X (positive tips +Y toward +Z), yaw about Y,
// roll about Z.
Quaternion Rot(float pitch, float yaw = 0, float roll = 0);
// Rotation that swings a bone hanging along -Y toward a direction (forward +Z, right +X) by degrees.
Quaternion Swing(const Vector3& toward, float degrees);

// Places the ankle of a leg at `foot` (character space) with the knee toward `kneeHint`; writes
// the upper leg, lower leg and foot local rotations. `footRotation` is the foot's rotation in
// character space.
void SolveLeg(Pose& pose, bool left, const Vector3& foot, const Vector3& kneeHint, const Quaternion& footRotation);
// Character-space rotation of a bone from the pose's local rotations.
Quaternion ModelRotation(const Pose& pose, RigBone b);

struct GaitSpec {
    std::string name;
    Vector2 direction;  // (right, forward), unit length
    float speed;        // m/s
    float cycle;        // seconds for two steps
    float stance;       // fraction of the cycle a foot is on the ground
    float lift;         // swing height of the ankle, m
    float bob;          // Hips rise and fall, m
    float hipsHeight;   // mean Hips height
    float lean;         // degrees toward the motion
    float armSwing;     // degrees
    float elbow;        // degrees of forearm bend
    bool run;
};
ClipRecipe Gait(const GaitSpec& g);

// Keyposes eased into each other: Euler degrees per bone, the Hips' position.
struct KeyPose {
    float time;
    std::vector<std::pair<RigBone, Vector3>> euler;
    Vector3 hips{0, eng::humanoid::kHipsHeight, 0};
    float footIK = 0;
};
ClipRecipe KeyPoses(std::string name, float length, bool loop, std::vector<KeyPose> keys,
                  std::function<void(Pose&, float)> overlay = nullptr);

// Every clip of the game's set.
std::vector<ClipRecipe> AllClips();
// The transition and mask assets that use them (path relative to the clips folder, JSON).
std::vector<std::pair<std::string, nlohmann::json>> AllTransitions();
// The humanoid template: the rig with the look of its body (HumanoidTemplate.cpp).
nlohmann::json HumanoidTemplate();

}  // namespace clipgen
