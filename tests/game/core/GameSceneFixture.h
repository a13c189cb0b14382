#pragma once
// The shipped game scene with every engine layer the game runs with, stepped headless at 60 Hz,
// and the input statics cleared before and after: for checks of what a player would see.
#include <gtest/gtest.h>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/ik/IkModule.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "game/core/input/Controls.h"
#include "game/core/input/GameControls.h"
#include "game/core/input/InputLock.h"
#include "tests/support/TestWorld.h"

namespace game_scene_test {

inline void ClearInputStatics() {
    InputProvider::ResetForTests();
    Controls::ResetForTests();
    InputLockObject::ResetForTests();
    eng::input::InputSystem::Reset();
    eng::input::SetCursorLocked(false);
    eng::input::SetScreenSize({1280, 720});
}

// Clears the statics before the world is made and after it is gone (the scene's components let
// go of the shared input map as they are destroyed).
struct InputStaticsGuard {
    InputStaticsGuard() { ClearInputStatics(); }
    ~InputStaticsGuard() { ClearInputStatics(); }
};

class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        RegisterGameComponents();
        eng::ui::RegisterUiComponents();
        eng::Engine& e = tw.engine();
        e.AddModule<eng::input::InputModule>();
        e.AddModule<eng::PhysicsModule>();
        e.AddModule<eng::AnimationModule>();
        e.AddModule<eng::IkModule>();
        e.AddModule<eng::PuppetModule>();
        e.AddModule<eng::ui::UiModule>();
        e.AddModule<eng::RenderModule>();
        e.AddModule<eng::CameraModule>();
        audio = e.AddModule<eng::AudioModule>(false);
        tw.world().LoadSceneNow("GameScene");
        tw.Step();
    }

    eng::GameObject* Find(const char* name) {
        eng::GameObject* o = tw.FindInScene(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    template <class T>
    T* Get(const char* object) {
        eng::GameObject* o = Find(object);
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << object;
        return c;
    }

    InputStaticsGuard _statics;  // first made, last gone
    testing_support::TestWorld tw;
    eng::AudioModule* audio = nullptr;
};

}  // namespace game_scene_test
