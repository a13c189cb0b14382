#pragma once
// A humanoid puppet standing on a floor: root { Character (the rig), Puppet, Behaviours }, with
// the physics, IK and puppet modules installed.
#include <gtest/gtest.h>

#include "engine/animation/HumanoidRig.h"
#include "engine/ik/IkModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/BalanceBehaviour.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/puppet/PuppetModule.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

struct PuppetFixture : ::testing::Test {
    TestWorld tw;
    eng::GameObject* root = nullptr;
    eng::GameObject* character = nullptr;
    eng::RagdollPuppet* puppet = nullptr;
    eng::BalanceBehaviour* balance = nullptr;

    PuppetFixture() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::IkModule>();
        tw.engine().AddModule<eng::PuppetModule>();
        eng::GameObject* floor = tw.Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<eng::BoxCollider>()->SetSize({40, 1, 40});
    }

    // Builds the puppet; the behaviour is added first so the puppet finds it when created.
    void Make(bool withBalance = true) {
        root = tw.Create("PuppetRoot");
        character = eng::humanoid::Build(tw.world(), "Character", &root->transform());
        if (withBalance) {
            eng::GameObject* b = tw.Create("Behaviours", root);
            balance = b->AddComponent<eng::BalanceBehaviour>();
        }
        eng::GameObject* p = tw.Create("Puppet", root);
        p->SetActive(false);
        puppet = p->AddComponent<eng::RagdollPuppet>();
        p->SetActive(true);
    }

    eng::Transform* Bone(const char* name) const { return character->transform().FindDeep(name); }
    const eng::Muscle& M(int i) const { return puppet->Muscles()[static_cast<size_t>(i)]; }
    eng::Transform* BodyOf(int i) const { return M(i).BodyTransform(); }

    // Largest distance and angle between each body and its animated bone pose.
    void FollowError(float& dist, float& angle) const {
        dist = angle = 0;
        for (const eng::Muscle& m : puppet->Muscles()) {
            dist = std::max(dist, eng::Distance(m.BodyTransform()->Position(), m.targetPosition));
            angle = std::max(angle, eng::Angle(m.BodyTransform()->Rotation(), m.targetRotation));
        }
    }
};

}  // namespace testing_support
