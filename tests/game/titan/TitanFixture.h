/*
 * Loads a small scene from text, finds the Titan's controller and body in it, and gives tests the
 * means to ride and measure it. Input goes in through a simulated gamepad, so a test drives the
 * same path as a player: Board first, then Stick or TapJump, then steps of game time. Yaw,
 * GroundSpeed and RestHeight turn the body's state into numbers to compare. Input state and the
 * controller's static controls are reset before and after each test.
 */
#pragma once
// The shipped Titan template on flat 80 m ground with a main camera and an exit button, ridden
// through its controller with the gamepad's stick and buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameModules.h"
#include "game/core/damage/Health.h"
#include "game/arsenal/ExitButton.h"
#include "game/core/input/GameControls.h"
#include "game/titan/TitanController.h"
#include "tests/support/TestWorld.h"

namespace titan_test {

using eng::Vector3;
using eng::input::GamepadAxis;
using eng::input::GamepadButton;
using State = TitanController;


// Has to match the gravity the physics applies. At rest the spring carries the weight, k * (h - y)
// = m * g, so y = h - m * g / k: with h = 2, m = 10 and k = 981 the body floats at 1.9.
constexpr float kG = 9.81f;

inline bool ExitShown() { return ExitButton::Instance && ExitButton::Instance->gameObject().ActiveSelf(); }

// The ground is 1 m thick and centred at y = -0.5, which puts its top at y = 0; `titanY` is
// therefore the height above ground.
inline std::string SceneText(float titanY) {
    return R"({"name": "TitanTest", "objects": [
      {"id": "ground", "name": "Ground", "position": [0, -0.5, 0], "scale": [80, 1, 80], "components": [{"type": "BoxCollider"}]},
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
      {"id": "exit", "name": "ExitButton", "components": [{"type": "ExitButton"}]},
      {"instance": "templates/Titan.json", "id": "titan", "name": "Titan", "position": [0, )" +
           std::to_string(titanY) + R"(, 0]}]})";
}

class TitanFixture : public ::testing::Test {
protected:
    explicit TitanFixture(float titanY = 0) {
        Reset();
        InstallGameModules(tw.engine(), false);
        eng::input::ConnectGamepad(true);
        eng::Scene* scene = tw.LoadSceneText(SceneText(titanY), "TitanTest.json");
        // Raised by hand once the scene is loaded, so listeners to that event run before the Titan
        // is looked up and stepped.
        tw.world().OnSceneLoaded.Raise(*scene);
        titan = tw.world().Find("Titan/Body")->GetComponent<TitanController>();
        body = titan->_rigidbody.Get();
        tw.Step(2);
    }
    // Runs while the world still exists, since members are destroyed after this body.
    ~TitanFixture() override { Reset(); }
    static void Reset() {
        InputProvider::ResetForTests();
        eng::input::InputSystem::Reset();
        TitanController::_gameControls = nullptr;
    }

    void Board() {
        titan->Activate();
        tw.StepSeconds(2.0f);  // scaled down and settled on the hover
    }
    // The axes keep their values until set again, so a test must call Stick(0, 0) to let go.
    void Stick(float x, float y) {
        eng::input::SetGamepadAxis(GamepadAxis::LeftX, x);
        eng::input::SetGamepadAxis(GamepadAxis::LeftY, y);
    }
    // Takes two frames, one pressed and one released, so the next tap counts as a new press. State
    // checked after it is already two frames on.
    void TapJump() {
        eng::input::PressGamepad(GamepadButton::South, true);
        tw.Step();
        eng::input::PressGamepad(GamepadButton::South, false);
        tw.Step();
    }
    // In degrees from 0 to 360, so a slight left turn reads close to 360; compare with min(yaw,
    // 360 - yaw), which makes 359.7 a deviation of 0.3.
    float Yaw() const { return titan->transform().EulerAnglesWorld().y; }
    // Horizontal speed over `seconds` of play.
    float GroundSpeed(float seconds) {
        // Straight distance between the end points over the time that really passed, as whole
        // frames may overrun `seconds`. Height is ignored and the sign is lost: moving by (3, 4)
        // in 0.5 s gives 10, in whichever direction.
        const Vector3 a = body->Position();
        const double t0 = eng::Time::GameTime();
        tw.StepSeconds(seconds);
        const Vector3 b = body->Position();
        return std::hypot(b.x - a.x, b.z - a.z) / static_cast<float>(eng::Time::GameTime() - t0);
    }
    // Checks before each step, so a condition that already holds costs no frame, and once more at
    // the end to catch one met by the last step. `limit` is in game seconds.
    template <class F>
    bool Until(F done, float limit) {
        const double end = eng::Time::GameTime() + limit;
        while (eng::Time::GameTime() < end) {
            if (done()) return true;
            tw.Step();
        }
        return done();
    }
    // The rest height of a spring-damper hover of height h and spring k carrying the body.
    float RestHeight(float h, float k) const { return h - body->Mass() * kG / k; }

    // A half-metre cube, so y = 0.25 sets it on the ground. The large HP lets it survive a slam,
    // and the damage is read as 100000 - HP.
    Health* Crate(Vector3 at) {
        eng::GameObject* o = tw.Create("Crate");
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(Vector3(0.5f));
        o->AddComponent<eng::BoxCollider>();
        o->AddComponent<eng::Rigidbody>()->SetMass(10);
        Health* h = o->AddComponent<Health>();
        h->HP = 100000;
        return h;
    }

    testing_support::TestWorld tw;
    TitanController* titan = nullptr;
    eng::Rigidbody* body = nullptr;
};

}  // namespace titan_test
