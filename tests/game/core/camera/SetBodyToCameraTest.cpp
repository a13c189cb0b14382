/*
 * Checks which object becomes the camera's body when SetBodyToCamera is triggered by being
 * enabled, by another object's activation or by a direct call. The body is one static value, so
 * the latest setter wins. The small world has a player that claims it at once and a Titan body
 * that waits for an event from a separate activator. The last test uses the full game scene
 * instead and measures where the look point falls relative to the player's head.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/IActivatable.h"
#include "game/core/camera/CameraLookPoint.h"
#include "game/core/camera/SetBodyToCamera.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

// A stand-in for the Titan: something that activates and raises OnActivate.
class Activator : public eng::Component, public IActivatable {
    ENG_COMPONENT(Activator, eng::Component)
public:
    eng::Event<> OnActivate;
    void Activate() override { OnActivate.Raise(); }
    // Has to be a reference: a handler added to a copy would not be reached by Activate.
    eng::Event<>& GetOnActivate() override { return OnActivate; }
    void SetOnActivate(const eng::Event<>& e) override { OnActivate = e; }
};

struct BodySwitch : ::testing::Test {
    testing_support::TestWorld tw;
    Activator* titan = nullptr;
    SetBodyToCamera* player = nullptr;
    SetBodyToCamera* titanBody = nullptr;

    void SetUp() override {
        titan = tw.Create("Titan")->AddComponent<Activator>();
        // This object is active, so the player claims the camera right here.
        player = tw.Create("Player")->AddComponent<SetBodyToCamera>();
        eng::GameObject* body = tw.Create("TitanBody");
        body->SetActive(false);
        titanBody = body->AddComponent<SetBodyToCamera>();
        titanBody->_setOnEnable = false;
        titanBody->_lockAngle = 90;
        // The handler is attached when the component is enabled, so the source must be known
        // before the object is activated.
        titanBody->ActivateWith = &titan->gameObject();
        body->SetActive(true);
    }
};

TEST_F(BodySwitch, TheActivatingObjectSetsItsBody) {
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());  // set on enable; the Titan's is not
    titan->Activate();
    EXPECT_EQ(CameraLookPoint::Body(), &titanBody->transform());
    EXPECT_FLOAT_EQ(CameraLookPoint::LockAngle(), 90);
    player->Set();
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());
}

TEST_F(BodySwitch, EachEnableFollowsOnceMoreAndADestroyedBodyStops) {
    EXPECT_EQ(titan->OnActivate.Count(), 1u);
    titanBody->SetEnabled(false);
    titanBody->SetEnabled(true);
    EXPECT_EQ(titan->OnActivate.Count(), 2u);  // nothing removes it

    eng::Destroy(&titanBody->gameObject());
    tw.Step();
    // Puts a known body in place first, so a handler of the destroyed object that still ran would
    // show up as a change.
    player->Set();
    titan->Activate();  // the dead body's handlers are skipped
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());
}

TEST_F(BodySwitch, AnObjectWithoutTheInterfaceIsEmpty) {
    eng::GameObject* plain = tw.Create("Plain");
    eng::GameObject* body = tw.Create("Other");
    body->SetActive(false);
    auto* other = body->AddComponent<SetBodyToCamera>();
    other->_setOnEnable = false;
    // There is no activation event to attach to here. Enabling must then neither take the camera
    // nor log an error.
    other->ActivateWith = plain;
    body->SetActive(true);
    EXPECT_EQ(CameraLookPoint::Body(), &player->transform());
    EXPECT_EQ(eng::Log::Errors(), 0);
}

// In the shipped game scene the look ray passes through the player's own ragdoll: the aim point
// lies out in the world, not on the player's head in front of the camera.
class AimInGameScene : public game_scene_test::GameSceneTest {};

TEST_F(AimInGameScene, TheLookPointIsNotOnThePlayer) {
    // Gives the scene time to run its physics steps, which compute the look point.
    tw.StepSeconds(1);
    eng::Vector3 camera = Find("Main Camera")->transform().Position();
    eng::Vector3 head = Find("Puppet")->transform().Position();
    eng::GameObject* headMuscle = nullptr;
    tw.world().ForEachObject([&](eng::GameObject& g) {
        // Takes the first object with "Head" in its name that also has a rigidbody, which passes
        // over same-named objects without physics.
        if (!headMuscle && g.Name().find("Head") != std::string::npos && g.GetComponent<eng::Rigidbody>()) headMuscle = &g;
    });
    ASSERT_NE(headMuscle, nullptr);
    head = headMuscle->transform().Position();
    float toHead = glm::length(head - camera);
    float toPoint = glm::length(CameraLookPoint::ViewPoint - camera);
    // With the head 3 m from the camera, for example, the point has to be more than 4 m away.
    EXPECT_GT(toPoint, toHead + 1.0f) << "the aim point sits on the player";
    EXPECT_GT(glm::length(CameraLookPoint::ViewPoint - head), 1.0f);
}

}  // namespace
