#pragma once
// A fresh engine with input and physics, a flat ground whose top is at y = 0 and a player body
// built as in the scenes: a root with the input component and a body child with the capsule,
// rigid body and mover (plus, when asked, a balance behaviour beside the body).
#include "engine/core/Time.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/puppet/BalanceBehaviour.h"
#include "game/core/input/GameControls.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/UserControlThirdPerson.h"
#include "tests/support/TestWorld.h"

namespace player_test {

inline void ClearStatics() {
    InputProvider::ResetForTests();
    eng::input::InputSystem::Reset();
    UserControlThirdPerson::Player = nullptr;
    UserControlThirdPerson::_gameControls = nullptr;
    CharacterThirdPerson::JumpEnergyUpdate.Clear();
}

constexpr int kPlayerLayer = 8;

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() {
        ClearStatics();
        tw.engine().AddModule<eng::input::InputModule>();
        tw.engine().AddModule<eng::PhysicsModule>();
    }
    ~PlayerFixture() override { ClearStatics(); }

    eng::GameObject* Ground(float size = 40) {
        eng::GameObject* g = tw.Create("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->transform().SetLocalScale({size, 1, size});
        g->AddComponent<eng::BoxCollider>();
        return g;
    }

    void BuildPlayer(eng::Vector3 position, bool withBalance = false) {
        root = tw.Create("Player");
        input = root->AddComponent<UserControlThirdPerson>();
        body = tw.Create("Body", root);
        body->SetLayer(kPlayerLayer);
        body->transform().SetPosition(position);
        rb = body->AddComponent<eng::Rigidbody>();
        rb->SetMass(70);
        auto* capsule = body->AddComponent<eng::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.2f);
        mover = body->AddComponent<CharacterPuppet>();
        mover->userControl = input;
        mover->groundLayers = eng::Physics::DefaultRaycastLayers & ~(1 << kPlayerLayer);
        if (withBalance) balance = tw.Create("Behaviours", root)->AddComponent<eng::BalanceBehaviour>();
    }

    static void Key(eng::input::Key k, bool down) { eng::input::PressKey(k, down); }

    testing_support::TestWorld tw;
    eng::GameObject* root = nullptr;
    eng::GameObject* body = nullptr;
    UserControlThirdPerson* input = nullptr;
    eng::Rigidbody* rb = nullptr;
    CharacterPuppet* mover = nullptr;
    eng::BalanceBehaviour* balance = nullptr;
};

}  // namespace player_test
