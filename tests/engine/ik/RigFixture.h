/*
 * Builds a fixed skeleton as a tree of GameObjects inside the caller's TestWorld and hands back
 * pointers to the bones' Transforms. BuildTestRig works from the root outward, because a bone
 * needs its parent's pointer, and places every bone by an offset local to that parent. Tests can
 * therefore work out bone lengths and world positions by hand.
 */
#pragma once
// A small humanoid rig in a T-pose (Hips 1 m up, arms along X, knees slightly forward) for the
// IK and puppet tests.
#include <string>

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// Plain borrowed pointers: the struct frees nothing, and the objects are created through the
// TestWorld given to BuildTestRig.
struct TestRig {
    eng::Transform* root = nullptr;
    eng::Transform* hips = nullptr;
    eng::Transform* spine = nullptr;
    eng::Transform* chest = nullptr;
    eng::Transform* head = nullptr;
    eng::Transform* lUpperArm = nullptr;
    eng::Transform* lLowerArm = nullptr;
    eng::Transform* lHand = nullptr;
    eng::Transform* rUpperArm = nullptr;
    eng::Transform* rLowerArm = nullptr;
    eng::Transform* rHand = nullptr;
    eng::Transform* lUpperLeg = nullptr;
    eng::Transform* lLowerLeg = nullptr;
    eng::Transform* lFoot = nullptr;
    eng::Transform* rUpperLeg = nullptr;
    eng::Transform* rLowerLeg = nullptr;
    eng::Transform* rFoot = nullptr;
};

inline TestRig BuildTestRig(TestWorld& tw, const std::string& rootName = "Character") {
    TestRig r;
    // A null parent makes the object top-level, which is how the root is created.
    auto bone = [&](const char* name, eng::Transform* parent, eng::Vector3 local) {
        eng::GameObject* g = tw.Create(name, parent ? &parent->gameObject() : nullptr);
        g->transform().SetLocalPosition(local);
        return &g->transform();
    };
    r.root = bone(rootName.c_str(), nullptr, {0, 0, 0});
    r.hips = bone("Hips", r.root, {0, 1.0f, 0});
    r.spine = bone("Spine", r.hips, {0, 0.15f, 0});
    r.chest = bone("Chest", r.spine, {0, 0.2f, 0});
    r.head = bone("Head", r.chest, {0, 0.25f, 0});
    // Offsets add up along the chain: the left hand ends at x = -0.2 - 0.28 - 0.25 = -0.73 and y =
    // 1 + 0.15 + 0.2 + 0.15 = 1.5.
    r.lUpperArm = bone("LeftUpperArm", r.chest, {-0.2f, 0.15f, 0});
    r.lLowerArm = bone("LeftLowerArm", r.lUpperArm, {-0.28f, 0, 0});
    r.lHand = bone("LeftHand", r.lLowerArm, {-0.25f, 0, 0});
    r.rUpperArm = bone("RightUpperArm", r.chest, {0.2f, 0.15f, 0});
    r.rLowerArm = bone("RightLowerArm", r.rUpperArm, {0.28f, 0, 0});
    r.rHand = bone("RightHand", r.rLowerArm, {0.25f, 0, 0});
    r.lUpperLeg = bone("LeftUpperLeg", r.hips, {-0.1f, -0.05f, 0});
    // The knee's +0.03 in z is undone by the foot's -0.03, so the foot is straight below the hip
    // joint at y = 1 - 0.05 - 0.42 - 0.42 = 0.11.
    r.lLowerLeg = bone("LeftLowerLeg", r.lUpperLeg, {0, -0.42f, 0.03f});
    r.lFoot = bone("LeftFoot", r.lLowerLeg, {0, -0.42f, -0.03f});
    r.rUpperLeg = bone("RightUpperLeg", r.hips, {0.1f, -0.05f, 0});
    r.rLowerLeg = bone("RightLowerLeg", r.rUpperLeg, {0, -0.42f, 0.03f});
    r.rFoot = bone("RightFoot", r.rLowerLeg, {0, -0.42f, -0.03f});
    return r;
}

}  // namespace testing_support
