// Building the puppet's bodies and joints from the humanoid rig's bones.
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/puppet/PuppetMuscle.h"

namespace eng {

namespace {

enum class Shape { Box, Sphere, Capsule };

// One row per muscle. A row's position in kPlan is also its index in _muscles, so parent refers to
// both, and -1 marks the root.
struct MusclePlan {
    RigBone bone;
    int parent;
    // Relative weight, divided by the sum of all rows when the mass is set, so the column need not
    // add up to 1.
    float massShare;
    float twist, swing1, swing2;  // joint limits, degrees (swing1 about the bone's X: knees, elbows)
    // Collider in the bone's space. Slimmer than the drawn segments so that limbs that are not
    // joined (a hanging forearm and the torso) never touch in the rest pose.
    Shape shape;
    // Measured from the bone's origin, which is also the joint's anchor; limbs hang along negative
    // Y, so their centres are below it.
    Vector3 center;
    Vector3 size;  // box: edges; sphere: (radius); capsule: (radius, height) along Y
};

// Parents come before their children.
const MusclePlan kPlan[] = {
    {RigBone::Hips, -1, 0.15f, 0, 0, 0, Shape::Box, {0, 0.02f, 0}, {0.22f, 0.14f, 0.18f}},
    {RigBone::Spine, 0, 0.27f, 30, 35, 30, Shape::Box, {0, 0.18f, 0}, {0.24f, 0.44f, 0.18f}},
    {RigBone::Head, 1, 0.08f, 45, 45, 45, Shape::Sphere, {0, 0.11f, 0.01f}, {0.11f, 0, 0}},
    {RigBone::LeftUpperArm, 1, 0.03f, 60, 85, 85, Shape::Capsule, {0, -0.14f, 0}, {0.045f, 0.28f, 0}},
    {RigBone::LeftLowerArm, 3, 0.025f, 60, 85, 15, Shape::Capsule, {0, -0.15f, 0}, {0.04f, 0.30f, 0}},
    {RigBone::RightUpperArm, 1, 0.03f, 60, 85, 85, Shape::Capsule, {0, -0.14f, 0}, {0.045f, 0.28f, 0}},
    {RigBone::RightLowerArm, 5, 0.025f, 60, 85, 15, Shape::Capsule, {0, -0.15f, 0}, {0.04f, 0.30f, 0}},
    {RigBone::LeftUpperLeg, 0, 0.10f, 30, 85, 45, Shape::Capsule, {0, -0.21f, 0}, {0.065f, 0.42f, 0}},
    {RigBone::LeftLowerLeg, 7, 0.065f, 5, 85, 10, Shape::Capsule, {0, -0.22f, 0}, {0.055f, 0.46f, 0}},
    {RigBone::RightUpperLeg, 0, 0.10f, 30, 85, 45, Shape::Capsule, {0, -0.21f, 0}, {0.065f, 0.42f, 0}},
    {RigBone::RightLowerLeg, 9, 0.065f, 5, 85, 10, Shape::Capsule, {0, -0.22f, 0}, {0.055f, 0.46f, 0}},
};

// Reads size by shape: a box takes all three numbers, a sphere only x, a capsule x as radius and y
// as height.
void AddShape(GameObject& o, const MusclePlan& p) {
    switch (p.shape) {
        case Shape::Box: {
            auto* box = o.AddComponent<BoxCollider>();
            box->SetCenter(p.center);
            box->SetSize(p.size);
            break;
        }
        case Shape::Sphere: {
            auto* sphere = o.AddComponent<SphereCollider>();
            sphere->SetCenter(p.center);
            sphere->SetRadius(p.size.x);
            break;
        }
        case Shape::Capsule: {
            auto* cap = o.AddComponent<CapsuleCollider>();
            cap->SetCenter(p.center);
            cap->SetRadius(p.size.x);
            cap->SetHeight(p.size.y);
            // Direction 1 is the Y axis, along which the limbs hang.
            cap->SetDirection(1);
            break;
        }
    }
}

}  // namespace

// Finds every bone before it creates any object, so a rig with a missing bone ends with an empty
// muscle list and no half-built body. After that it makes one object per row, joins it to its
// parent, samples the pose and switches everything on.
void RagdollPuppet::BuildFromRig(Transform& root) {
    _muscles.clear();
    _musclesHear = true;  // new muscles hear until the behaviour says otherwise
    Transform* bones[std::size(kPlan)] = {};
    for (size_t i = 0; i < std::size(kPlan); ++i) {
        Transform* t = root.FindDeep(humanoid::Bone(kPlan[i].bone).name);
        if (!t) {
            Log::Error("Puppet {}: the rig under {} has no bone {}", gameObject().Name(), root.gameObject().Name(),
                       humanoid::Bone(kPlan[i].bone).name);
            return;
        }
        bones[i] = t;
    }
    float shares = 0;
    for (const MusclePlan& p : kPlan) shares += p.massShare;

    // Built inactive, then switched on at once so every body exists before its joint.
    World& world = World::Get();
    _container = world.CreateObject("Muscles", gameObject().GetScene());
    _container->SetActive(false);
    _container->transform().SetParent(&transform(), false);
    // Sized once before the loop, so the references taken below stay valid and a child can look up
    // its parent by index.
    _muscles.resize(std::size(kPlan));
    for (size_t i = 0; i < std::size(kPlan); ++i) {
        const MusclePlan& p = kPlan[i];
        GameObject* o = world.CreateObject(std::string("Muscle ") + std::string(humanoid::Bone(p.bone).name),
                                           gameObject().GetScene());
        o->transform().SetParent(&_container->transform(), false);
        o->SetLayer(layer);
        // Set in world space after parenting, so the body lands exactly on its bone wherever the
        // container is.
        o->transform().SetPositionAndRotation(bones[i]->Position(), bones[i]->Rotation());
        AddShape(*o, p);
        auto* body = o->AddComponent<Rigidbody>();
        // The shares add up to 0.94, so the hips get 0.15 / 0.94, about 16 percent of totalMass;
        // the muscles together weigh totalMass whatever the column adds up to.
        body->SetMass(totalMass * p.massShare / shares);
        body->SetAngularDrag(0.05f);
        body->SetMaxAngularVelocity(30);
        auto* forward = o->AddComponent<PuppetMuscle>();
        forward->puppet = this;
        // Must equal the position in _muscles, because the balance behaviour uses a muscle number
        // as an index into that list.
        forward->index = static_cast<int>(i);

        Muscle& m = _muscles[i];
        m.target = bones[i];
        m.body = body;
        m.parent = p.parent;
        // The hips have no parent and so no joint; the rest of the body hangs from them.
        if (p.parent >= 0) {
            auto* j = o->AddComponent<ConeTwistJoint>();
            // The parent's body is already there because kPlan lists parents first. A row placed
            // before its parent would find an empty reference here.
            j->SetConnectedBody(_muscles[static_cast<size_t>(p.parent)].body.Get());
            j->SetAnchor(Vec3Zero);
            // Twist turns about the bone's Y, its length, and the first swing about its X. A lower
            // arm may thus twist 60 degrees either way and swing 85 about X, but only 15 on the
            // other swing.
            j->SetAxes(Vec3Up, Vec3Right);
            j->SetLimits(-p.twist, p.twist, p.swing1, p.swing2);
            m.joint = j;
        }
    }
    _appliedScale = root.LossyScale();
    // Done while the container is still inactive, so the targets are sampled before any body is
    // switched on.
    SampleTargets(0, false);
    _container->SetActive(true);
    _bodiesActive = true;
}

}  // namespace eng
