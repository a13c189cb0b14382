#pragma once
// A fresh engine with input, physics and tweens, a wall straight ahead of a muzzle at the origin
// looking along +Z, and helpers to hold the Hit key for whole frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/tween/TweenModule.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/core/input/GameControls.h"
#include "game/player/WeaponAnimationSystem.h"
#include "tests/support/TestWorld.h"

namespace arsenal_test {

// Writes each protocol call it gets, in order.
class RecordingWeapon : public AbstractWeapon {
    ENG_COMPONENT(RecordingWeapon, AbstractWeapon)
public:
    std::vector<std::string> calls;
    void HitStart() override { calls.push_back("start"); }
    void HitHold() override { calls.push_back("hold"); }
    void HitEnd() override { calls.push_back("end"); }
    int Count(const std::string& c) const {
        int n = 0;
        for (const auto& s : calls) n += s == c;
        return n;
    }
};

inline void ClearStatics() {
    InputProvider::ResetForTests();
    eng::input::InputSystem::Reset();
    WeaponAnimationSystem::OnAimToggled.Clear();
}

// Clears the statics before the world is made and after it is gone (controllers let go of the
// shared input map as they are destroyed).
struct StaticsGuard {
    StaticsGuard() { ClearStatics(); }
    ~StaticsGuard() { ClearStatics(); }
};

class ArsenalTest : public ::testing::Test {
protected:
    ArsenalTest() {
        tw.engine().AddModule<eng::input::InputModule>();
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::TweenModule>();
    }

    eng::GameObject* Box(const std::string& name, eng::Vector3 at, eng::Vector3 size, bool isStatic = true) {
        eng::GameObject* o = tw.Create(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(size);
        o->AddComponent<eng::BoxCollider>();
        o->SetStatic(isStatic);
        return o;
    }
    template <class W>
    W* Gun(const std::string& name = "Gun") {
        eng::GameObject* o = tw.Create(name);
        W* w = o->AddComponent<W>();
        w->AimTransform = &o->transform();
        return w;
    }
    void Hit(bool down) { eng::input::PressKey(eng::input::Key::LeftCtrl, down); }

    StaticsGuard _statics;  // first made, last gone
    testing_support::TestWorld tw;
};

}  // namespace arsenal_test
