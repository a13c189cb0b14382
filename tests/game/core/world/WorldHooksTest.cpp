// The small world hooks: the popup trigger that opens once, the nearest of the colliders around
// a point, animators that sleep while nothing is near, a pose follower, an object shown by an
// action.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "game/core/IAction.h"
#include "game/core/ui/Notification.h"
#include "game/core/world/CharacterTriggerWithPopup.h"
#include "game/core/world/LinkPosition.h"
#include "game/core/world/RaycastInteractionEvent.h"
#include "game/core/world/SetActiveOnAction.h"
#include "game/core/world/SpherecastNearest.h"
#include "game/core/world/TriggerAnimatorOnOff.h"
#include "tests/support/TestWorld.h"

namespace {

// The comma operator runs the three registrar calls from left to right while this variable is
// initialised; its own value is just the final true, and no test reads it.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterPhysicsComponents),
                   testing_support::AddRegistrar(&eng::ui::RegisterUiComponents), true);

// The module is added in the constructor body, after tw exists, so whatever a test creates through
// this world finds physics already in place.
struct Physics {
    testing_support::TestWorld tw;
    Physics() { tw.engine().AddModule<eng::PhysicsModule>(); }
    // Kinematic keeps gravity from moving the ball, so it stays where a test puts it until the
    // test sets its position again. The layer matters to the callers: the popup test uses 8, the
    // animator test 7 and 0.
    eng::GameObject* Ball(const char* name, eng::Vector3 at, float radius, int layer = 0) {
        eng::GameObject* g = tw.Create(name);
        g->SetLayer(layer);
        g->transform().SetPosition(at);
        g->AddComponent<eng::Rigidbody>()->SetKinematic(true);
        g->AddComponent<eng::SphereCollider>()->SetRadius(radius);
        return g;
    }
};

// Notification::_instance is static and outlives the world, so the statics are reset at both ends;
// otherwise a popup from another test could be picked up here, or this one left for the next.
TEST(CharacterTriggerWithPopup, EnteringAgainWhileThePopupIsUpOpensItOnce) {
    Notification::ResetStatics();
    Physics w;
    w.tw.engine().AddModule<eng::TweenModule>();
    w.tw.LoadSceneText(R"({"name": "Popup", "objects": [{"id": "n", "name": "Notification", "components": [
        {"type": "TweenShowHideScale", "_holderGO": {"ref": "n"}},
        {"type": "Notification", "_tweenShowHideScale": {"ref": "n", "component": "TweenShowHideScale"}}]}]})");
    eng::GameObject* zone = w.tw.Create("Shop");
    auto* box = zone->AddComponent<eng::BoxCollider>();
    // Centred on the origin, the box reaches nowhere near x = 10, so moving the player between 0
    // and 10 makes a clean entry and a clean exit.
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    auto* trigger = zone->AddComponent<CharacterTriggerWithPopup>();
    trigger->_popupText = "Buy?";
    int accepted = 0;
    trigger->_onAccept.runtime.Add(&accepted, [&] { ++accepted; });
    w.tw.Step(2);
    Notification* popup = Notification::_instance.Get();
    ASSERT_NE(popup, nullptr);
    eng::GameObject* player = w.Ball("Player", {10, 0, 0}, 0.3f, 8);
    // Neither visit is answered, so the second entry happens while the popup from the first is
    // still up. The three steps after each move give physics time to report the overlap starting
    // or ending.
    for (int visit = 0; visit < 2; ++visit) {
        player->transform().SetPosition({0, 0, 0});
        w.tw.Step(3);
        player->transform().SetPosition({10, 0, 0});
        w.tw.Step(3);
    }
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(trigger->_isShowing);
    // One answer has to settle both visits. Had the second entry queued another popup, it would be
    // open after these 30 steps, or accepted would not be exactly 1.
    popup->Accept();
    w.tw.Step(30);
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(trigger->_isShowing);
    EXPECT_FALSE(popup->IsOpen()) << "no second popup was waiting";
    player->transform().SetPosition({0, 0, 0});
    w.tw.Step(3);
    EXPECT_TRUE(popup->IsOpen()) << "once answered, the next visit opens it again";
    Notification::ResetStatics();
}

TEST(SpherecastNearest, TheNearestSurfaceWinsAndAGoneColliderDropsOut) {
    Physics w;
    auto* probe = w.tw.Create("Probe")->AddComponent<SpherecastNearest>();
    // Distances from the probe to the surfaces: Big 2.5 - 2 = 0.5, Small 1.5 - 0.2 = 1.3, Outside
    // 8 - 0.5 = 7.5. With radius 3 the first two count and the third does not, and comparing
    // centres would wrongly pick Small.
    probe->radius = 3;
    // A big ball whose centre is farther but whose surface is nearer than the small one's.
    eng::GameObject* big = w.Ball("Big", {2.5f, 0, 0}, 2.0f);
    w.Ball("Small", {0, 0, 1.5f}, 0.2f);
    w.Ball("Outside", {0, 0, -8}, 0.5f);
    w.tw.Step(2);
    EXPECT_EQ(probe->Count(), 2);
    ASSERT_NE(probe->Nearest(), nullptr);
    EXPECT_EQ(probe->Nearest()->gameObject().Name(), "Big");
    // The step after Destroy lets the removal take effect before the probe is asked again; Small,
    // at 1.3, is then the nearest one left.
    eng::Destroy(big);
    w.tw.Step();
    ASSERT_NE(probe->Nearest(), nullptr);
    EXPECT_EQ(probe->Nearest()->gameObject().Name(), "Small");
}

TEST(TriggerAnimatorOnOff, TheAnimatorSleepsUnlessAWakingBodyIsNear) {
    struct Case {
        const char* what;
        bool bodyInside;
    };
    for (const Case c : {Case{"nothing near", false}, Case{"a layer-7 body inside", true}}) {
        SCOPED_TRACE(c.what);
        Physics w;
        if (c.bodyInside) w.Ball("Walker", {1, 0, 0}, 0.3f, 7);
        // Prop sits inside the sphere in both cases but on layer 0, so the first case also shows
        // that a body on that layer does not keep the animator awake.
        w.Ball("Prop", {-1, 0, 0}, 0.3f, 0);
        eng::GameObject* sleeper = w.tw.Create("Sleeper");
        auto* animator = sleeper->AddComponent<eng::Animator>();
        auto* sphere = sleeper->AddComponent<eng::SphereCollider>();
        sphere->SetRadius(3);
        sphere->SetTrigger(true);
        sleeper->AddComponent<TriggerAnimatorOnOff>()->_animator = animator;
        // The checks fall on either side of the 1.5 s mark: 1.45 s is just before it, and 1.45 +
        // 0.6 = 2.05 s is well after it.
        w.tw.StepSeconds(1.45f);
        EXPECT_TRUE(animator->Enabled()) << "awake for the first 1.5 s";
        w.tw.StepSeconds(0.6f);
        EXPECT_EQ(animator->Enabled(), c.bodyInside);
        // The rest needs a sleeping animator to wake, which this case does not have.
        if (c.bodyInside) continue;
        // Created at x = 10, outside the radius of 3, and stepped there first, so that its arrival
        // is a real entry and not an overlap present from the start.
        eng::GameObject* walker = w.Ball("Walker", {10, 0, 0}, 0.3f, 7);
        w.tw.Step(2);
        walker->transform().SetPosition({0, 0, 0});
        w.tw.Step(3);
        EXPECT_TRUE(animator->Enabled()) << "a body walking in wakes it";
        walker->transform().SetPosition({10, 0, 0});
        w.tw.Step(3);
        EXPECT_FALSE(animator->Enabled()) << "and sleeps it again on leaving";
    }
}

TEST(LinkPosition, FollowsTheSampledPoseEightyPercentPerFrameAndStaysPutBeforeASample) {
    testing_support::TestWorld tw;
    eng::GameObject* bone = tw.Create("Bone");
    bone->transform().SetPosition({10, 0, 0});
    bone->transform().SetRotation(eng::AngleAxis(90, eng::Vec3Up));
    eng::GameObject* gun = tw.Create("Gun");
    gun->transform().SetPosition({0, 1, 0});
    auto* link = gun->AddComponent<LinkPosition>();
    link->_target = &bone->transform();
    tw.Step(3);
    EXPECT_LT(eng::Distance(gun->transform().Position(), {0, 1, 0}), 1e-5f) << "no sample yet: not pulled to the origin";
    // Takes the sample of the target's pose. The later steps work towards it without another call.
    link->ManualUpdate();
    tw.Step();
    // Each step covers 80% of what is left: from (0, 1, 0) to (10, 0, 0) the first gives (8, 0.2,
    // 0), the second 8 + 0.8 * 2 = 9.6 and 0.2 * 0.2 = 0.04. The rotation is not eased that way:
    // 80% of 90 degrees would leave 18, yet it matches after one step.
    EXPECT_LT(eng::Distance(gun->transform().Position(), {8, 0.2f, 0}), 1e-4f);
    EXPECT_LT(eng::Angle(gun->transform().Rotation(), bone->transform().Rotation()), 0.01f);
    tw.Step();
    EXPECT_LT(eng::Distance(gun->transform().Position(), {9.6f, 0.04f, 0}), 1e-4f);
}

// An IAction raised by the test.
class Signal : public eng::Component, public IAction {
    ENG_COMPONENT(Signal, eng::Component)
public:
    eng::Event<> onInvoke;
    // Returned by reference, so a handler added through the interface lands in the very event that
    // the test raises and counts.
    eng::Event<>& GetOnInvoke() override { return onInvoke; }
    void SetOnInvoke(const eng::Event<>& e) override { onInvoke = e; }
};

TEST(SetActiveOnAction, TheObjectTakesItsDefaultThenTheActionsState) {
    testing_support::TestWorld tw;
    auto* signal = tw.Create("Signal")->AddComponent<Signal>();
    eng::GameObject* reward = tw.Create("Reward");
    // Switched off before the component is added, so that Action is already assigned when the
    // component comes to life.
    reward->SetActive(false);
    auto* show = reward->AddComponent<SetActiveOnAction>();
    show->Action = signal;
    reward->SetActive(true);  // created now, and hidden by its default
    EXPECT_FALSE(reward->ActiveSelf());
    signal->onInvoke.Raise();
    EXPECT_TRUE(reward->ActiveSelf());
    eng::Destroy(reward);
    tw.Step();
    // A handler left behind would be called on a destroyed component at the next Raise.
    EXPECT_EQ(signal->onInvoke.Count(), 0u) << "a destroyed hook leaves the action";
}

TEST(RaycastInteractionEvent, ATapRaisesTheCodeNotificationFirstThenTheSceneList) {
    testing_support::TestWorld tw;
    auto* lever = tw.Create("Lever")->AddComponent<RaycastInteractionEvent>();
    std::string order;
    lever->OnActivated.Add(&order, [&] { order += "code "; });
    lever->OnActivation.runtime.Add(&order, [&] { order += "scene "; });
    // Activated through the base type, as a caller that knows just the target interface would do
    // it. The two lists are separate events, so the order of the words comes from Activate and not
    // from the order of the Add calls.
    RaycastInteractionTarget* asTarget = lever;
    asTarget->Activate();
    EXPECT_EQ(order, "code scene ");
}

}  // namespace
