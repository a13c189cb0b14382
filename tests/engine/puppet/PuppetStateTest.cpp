// Kill, freeze and resurrect; the behaviour hooks; the balance behaviour's knock-down and get-up.
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/puppet/PuppetLab.h"
#include "engine/puppet/PuppetMuscle.h"
#include "tests/engine/puppet/PuppetFixture.h"

using namespace eng;
using testing_support::PuppetFixture;

namespace {

using PuppetStates = PuppetFixture;

// Pins the numeric value of each state, so that reordering the enum or inserting a value in front
// of these fails here.
TEST_F(PuppetStates, StateValuesAreTheGamesNumbers) {
    EXPECT_EQ(static_cast<int>(PuppetState::Alive), 0);
    EXPECT_EQ(static_cast<int>(PuppetState::Dead), 1);
    EXPECT_EQ(static_cast<int>(PuppetState::Frozen), 2);
}

// Without a balance behaviour there is no get-up phase: Resurrect() alone has to bring the fallen
// bodies back to the animated pose.
TEST_F(PuppetStates, KillGoesLimpAndResurrectStandsAgain) {
    Make(false);
    std::vector<PuppetState> seen;
    puppet->OnStateChanged += [&](PuppetState s) { seen.push_back(s); };
    tw.StepSeconds(0.2f);
    puppet->Kill();
    EXPECT_EQ(puppet->State(), PuppetState::Dead);
    tw.StepSeconds(2.5f);
    EXPECT_LT(BodyOf(0)->Position().y, 0.4f);  // the hips fell to the floor
    puppet->Resurrect();
    tw.StepSeconds(1.5f);
    float dist = 0, angle = 0;
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.05f);
    // Only the changes are reported, each once. The state the puppet starts in is never announced.
    EXPECT_EQ(seen, (std::vector<PuppetState>{PuppetState::Dead, PuppetState::Alive}));
}

// Freeze() does not hold the bodies at once. They fall limp first and become kinematic only when
// they have come to rest, so the puppet is not yet stiff right after the call.
TEST_F(PuppetStates, FreezeStiffensOnceAtRestAndResurrectFrees) {
    Make(false);
    puppet->Freeze();
    EXPECT_FALSE(puppet->IsFrozenStiff());
    tw.StepSeconds(4.0f);
    ASSERT_TRUE(puppet->IsFrozenStiff());
    EXPECT_TRUE(M(0).body->IsKinematic());
    const Vector3 lying = BodyOf(0)->Position();
    tw.StepSeconds(0.5f);
    EXPECT_LT(Distance(BodyOf(0)->Position(), lying), 1e-4f);  // held in place
    puppet->Resurrect();
    // Resurrect() gives the bodies back to the physics immediately, with no step needed.
    EXPECT_FALSE(M(0).body->IsKinematic());
    EXPECT_EQ(puppet->State(), PuppetState::Alive);
}

// The state must change inside the call, since a disabled puppet cannot be relied on to finish the
// change in a later frame. No step runs until both the component and the mode are active again.
TEST_F(PuppetStates, ResurrectWorksWhileDisabled) {
    Make(false);
    puppet->Kill();
    // Both kinds of disabled: the mode, and the component itself.
    puppet->SetMode(PuppetMode::Disabled);
    puppet->Resurrect();
    EXPECT_EQ(puppet->State(), PuppetState::Alive);
    // The mode is still Disabled here, so the second round covers both kinds of disabled together.
    puppet->Kill();
    puppet->SetEnabled(false);
    puppet->Resurrect();
    EXPECT_EQ(puppet->State(), PuppetState::Alive);
    puppet->SetEnabled(true);
    puppet->SetMode(PuppetMode::Active);
    tw.StepSeconds(0.5f);
    float dist = 0, angle = 0;
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.03f);
}

// Records every hook the puppet calls.
class RecordingBehaviour : public PuppetBehaviour {
    ENG_COMPONENT(RecordingBehaviour, PuppetBehaviour)
public:
    std::vector<std::string> calls;
    // Counted apart from the calls list, so that calls.back() still names the last one-time hook
    // after frames have run.
    int physicsSteps = 0, afterFrames = 0;
    bool forceOnActivate = false;

protected:
    void OnInitiate() override { calls.push_back("initiate"); }
    void OnActivate() override {
        calls.push_back("activate");
        // forceActive is set only on activation, so a waiting behaviour with forceOnActivate has
        // no effect on the puppet's mode yet.
        forceActive = forceOnActivate;
    }
    void OnDeactivate() override { calls.push_back("deactivate"); }
    void OnReactivate() override { calls.push_back("reactivate"); }
    void OnBehaviourPhysicsStep(float) override { ++physicsSteps; }
    void OnBehaviourAfterFrame(float) override { ++afterFrames; }
    void OnResurrection() override { calls.push_back("resurrection"); }
    void OnMuscleReconnected(Muscle& m) override {
        calls.push_back("reconnected");
        // A value other than the restored weight of 1 shows whether this hook runs before or after
        // the puppet's own reset.
        m.pinWeightMlp = 0;
    }
};

// Both behaviours must exist before the puppet is added, because adding it to an active object
// initiates it on the spot. The hooks are checked right after that, without a step.
TEST_F(PuppetStates, BehaviourHooksComeInTheirMoments) {
    root = tw.Create("PuppetRoot");
    character = humanoid::Build(tw.world(), "Character", &root->transform());
    GameObject* bo = tw.Create("Behaviours", root);
    auto* first = bo->AddComponent<RecordingBehaviour>();
    auto* second = bo->AddComponent<RecordingBehaviour>();
    second->forceOnActivate = true;
    GameObject* p = tw.Create("Puppet", root);
    puppet = p->AddComponent<RagdollPuppet>();

    // All behaviours are initiated, but only the first one is activated.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"initiate", "activate"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"initiate"}));
    EXPECT_EQ(first->puppet.Get(), puppet);

    tw.Step(3);  // 3 frames of 1/60 s: two or three physics steps
    EXPECT_EQ(first->afterFrames, 3);
    EXPECT_GE(first->physicsSteps, 2);
    EXPECT_EQ(second->afterFrames, 0);  // only the active behaviour runs

    // Returning from Kinematic to Active gives the active behaviour a reactivate call, not a
    // second activate.
    puppet->SetMode(PuppetMode::Kinematic);
    puppet->SetMode(PuppetMode::Active);
    EXPECT_EQ(first->calls.back(), "reactivate");

    puppet->Kill();
    puppet->Resurrect();
    EXPECT_EQ(first->calls.back(), "resurrection");
    EXPECT_EQ(second->calls.back(), "resurrection");  // every behaviour hears it

    // Both weights start at 0.2. Reconnecting restores them to 1, then the hook sets the pin
    // weight to 0, so the expected pair is 1 and 0. The opposite order would leave the pin weight
    // at 1.
    puppet->Muscles()[3].pinWeightMlp = 0.2f;
    puppet->Muscles()[3].muscleWeightMlp = 0.2f;
    puppet->ReconnectMuscle(3);
    EXPECT_EQ(M(3).muscleWeightMlp, 1);
    EXPECT_EQ(M(3).pinWeightMlp, 0);  // the behaviour's own say comes last

    // A forced-active behaviour takes the puppet out of kinematic mode.
    puppet->SetMode(PuppetMode::Kinematic);
    second->Activate();
    EXPECT_EQ(first->calls.back(), "deactivate");
    EXPECT_EQ(second->calls.back(), "activate");
    // Activate() swaps the behaviours at once, but the mode is checked only after two frames in
    // which the forced behaviour can take effect.
    tw.Step(2);
    EXPECT_EQ(puppet->Mode(), PuppetMode::Active);
}

TEST_F(PuppetStates, PuppetEventSwitchesBehaviourAndRunsItsCalls) {
    Make();
    GameObject* extra = tw.Create("Fall", root);
    auto* fall = extra->AddComponent<RecordingBehaviour>();
    // Behaviours added after the puppet was built join when it looks again; here we hand it in.
    fall->puppet = puppet;
    const_cast<std::vector<PuppetBehaviour*>&>(puppet->Behaviours()).push_back(fall);
    int calls = 0;
    // The target is named by the component's class name, as given to ENG_COMPONENT.
    balance->onLoseBalance.switchToBehaviour = "RecordingBehaviour";
    balance->onLoseBalance.calls.runtime += [&] { ++calls; };
    // Losing balance fires the event within the call: the active behaviour is switched and the
    // listener runs once, with no step.
    balance->LoseBalance();
    EXPECT_EQ(puppet->ActiveBehaviour(), fall);
    EXPECT_EQ(calls, 1);
}

using BalanceCycle = PuppetFixture;

// Each case lays the hips a given way and asks for a get-up directly. The third case adds a 45
// degree yaw to the prone pose, to show that the heading does not affect the choice.
TEST_F(BalanceCycle, GetsUpProneOrSupineByTheHipsFacing) {
    Make();
    tw.StepSeconds(0.3f);
    struct Case {
        Quaternion lying;
        bool supine;
    };
    // Lying with the hips' front (+Z) toward the sky is on the back.
    const Case cases[] = {{Euler(-90, 0, 0), true}, {Euler(90, 0, 0), false}, {Euler(90, 45, 0), false}};
    for (const Case& c : cases) {
        int prone = 0, supine = 0;
        // The balance behaviour outlives each pass, while the listeners hold references to that
        // pass's counters. They must be cleared before new ones are added, or an event would write
        // to variables that no longer exist.
        balance->onGetUpProne.calls.runtime.Clear();
        balance->onGetUpSupine.calls.runtime.Clear();
        balance->onGetUpProne.calls.runtime += [&] { ++prone; };
        balance->onGetUpSupine.calls.runtime += [&] { ++supine; };
        // From the second pass on the puppet is still getting up from the previous one, so this
        // also requires that balance can be lost during a get-up.
        balance->LoseBalance();
        ASSERT_EQ(balance->State(), BalanceState::Unpinned);
        // GetUp() follows with no step between, so the physics cannot turn the hips away from the
        // case's rotation before it is read.
        BodyOf(0)->SetRotation(c.lying);
        balance->GetUp();
        EXPECT_EQ(balance->State(), BalanceState::GettingUp);
        EXPECT_EQ(balance->LastGetUpSupine(), c.supine);
        EXPECT_EQ(prone, c.supine ? 0 : 1);
        EXPECT_EQ(supine, c.supine ? 1 : 0);
        // The character is put where the hips lie, on the floor.
        EXPECT_NEAR(character->transform().Position().y, 0, 0.05f);
        // Projecting onto the ground plane drops the height, so only the horizontal places of
        // character and hips are compared.
        EXPECT_LT(Distance(ProjectOnPlane(character->transform().Position(), Vec3Up),
                           ProjectOnPlane(BodyOf(0)->Position(), Vec3Up)), 1e-3f);
    }
}

// Death alone must unpin the balance behaviour and keep it down. After the resurrection the check
// is only that it left Unpinned, as it may be getting up or already standing by then.
TEST_F(BalanceCycle, DeadPuppetDoesNotGetUp) {
    Make();
    tw.StepSeconds(0.2f);
    puppet->Kill();
    tw.StepSeconds(4.0f);
    EXPECT_EQ(balance->State(), BalanceState::Unpinned);
    puppet->Resurrect();
    tw.StepSeconds(balance->minUnpinnedTime + 0.5f);
    EXPECT_NE(balance->State(), BalanceState::Unpinned);
}

// Frozen is the long fall's wait for its landing: the body goes limp, yet keeps its balance (and
// is not knocked) until it lives again or dies. Alive again at once it stands on; alive after
// crumpling it is down (far from its pose) and gets up; killed it goes down.
TEST_F(BalanceCycle, AFrozenPuppetKeepsItsBalanceUntilItLivesOrDies) {
    Make();
    tw.StepSeconds(0.2f);
    int lost = 0;
    balance->onLoseBalance.calls.runtime += [&] { ++lost; };
    GameObject* crate = tw.Create("Crate");
    Collision hit;
    // The collision is filled in by hand and passed straight to MuscleCollision(), so the result
    // does not depend on a real contact. At twice knockOutImpulse it would knock down a puppet
    // that is alive and standing.
    hit.rigidbody = crate->AddComponent<Rigidbody>();
    hit.gameObject = crate;
    hit.impulse = {0, 0, balance->knockOutImpulse * 2};

    puppet->Freeze();
    // One frame is too short for the body to crumple, so after the resurrection it is still near
    // its pose and must not count as fallen.
    tw.Step(1);
    puppet->Resurrect();
    tw.StepSeconds(0.5f);
    EXPECT_TRUE(balance->IsStanding());

    puppet->Freeze();
    tw.StepSeconds(1.0f);  // crumpled and stiff on the floor
    puppet->MuscleCollision(1, hit);
    EXPECT_TRUE(balance->IsStanding());
    EXPECT_EQ(lost, 0);
    puppet->Resurrect();
    tw.StepSeconds(0.2f);
    EXPECT_EQ(balance->State(), BalanceState::Unpinned);
    // The counter was still 0 after the hit, so this one loss comes from living again far from the
    // pose.
    EXPECT_EQ(lost, 1);
    tw.StepSeconds(balance->minUnpinnedTime + 1);
    EXPECT_NE(balance->State(), BalanceState::Unpinned) << "never got up";

    // Waits out the rest of the get-up, because the last part has to start from standing.
    tw.StepSeconds(balance->getUpTime + 1);
    ASSERT_TRUE(balance->IsStanding());
    puppet->Freeze();
    tw.StepSeconds(0.2f);
    puppet->Kill();
    tw.StepSeconds(0.1f);
    EXPECT_EQ(balance->State(), BalanceState::Unpinned);
    // The second loss comes from the death, as the freeze before it leaves the balance alone.
    EXPECT_EQ(lost, 2);
}

// The muscles hear contacts only while a hit can still knock the puppet: standing and alive.
TEST_F(BalanceCycle, MusclesHearContactsOnlyWhileAHitCanKnockThePuppet) {
    Make();
    tw.StepSeconds(0.2f);
    // Counts the muscles whose contacts are not muted; each negated flag adds 0 or 1.
    auto hearing = [&] {
        int n = 0;
        for (const Muscle& m : puppet->Muscles()) n += !m.body.Get()->GetComponent<PuppetMuscle>()->ContactsMuted();
        return n;
    };
    const int all = static_cast<int>(puppet->Muscles().size());
    EXPECT_EQ(hearing(), all);
    balance->LoseBalance();
    // Muting is given a few frames to follow the state, here and after each later change.
    tw.StepSeconds(0.1f);
    EXPECT_EQ(hearing(), 0);
    // Two waits bring it back to standing: first the least time it stays unpinned, then the time
    // the get-up takes, each with a second to spare.
    tw.StepSeconds(balance->minUnpinnedTime + 1);
    tw.StepSeconds(balance->getUpTime + 1);
    ASSERT_TRUE(balance->IsStanding());
    EXPECT_EQ(hearing(), all);
    puppet->Freeze();
    tw.StepSeconds(0.1f);
    // A frozen puppet still counts as standing for its balance, so the muting has to look at the
    // puppet's state as well.
    EXPECT_EQ(hearing(), 0);
    puppet->Resurrect();
    tw.StepSeconds(0.1f);
    EXPECT_EQ(hearing(), all);
    puppet->Kill();
    tw.StepSeconds(0.1f);
    EXPECT_EQ(hearing(), 0);
}

// Walks one muscle through rising impulses. The hits are fed in directly with no steps between
// them, so no pin weight can recover from one check to the next.
TEST_F(BalanceCycle, SoftHitsOnlyLoosenStrongOnesKnockDown) {
    Make();
    tw.StepSeconds(0.2f);
    GameObject* ball = tw.Create("Ball");
    auto* body = ball->AddComponent<Rigidbody>();
    Collision c;
    c.rigidbody = body;
    c.gameObject = ball;
    c.impulse = {0, 0, balance->collisionThreshold * 0.5f};
    puppet->MuscleCollision(1, c);
    EXPECT_EQ(M(1).pinWeightMlp, 1);  // below the threshold
    // The part of the impulse above the threshold is weighed against collisionResistance. Here
    // that part is half the resistance, so the pin weight drops by 0.5, from 1 to 0.5.
    c.impulse = {0, 0, balance->collisionThreshold + balance->collisionResistance * 0.5f};
    // Guards the setup: if the default tuning made this impulse a knock-out, the loosening check
    // below would test the wrong case.
    ASSERT_LT(c.impulse.z, balance->knockOutImpulse);
    puppet->MuscleCollision(1, c);
    EXPECT_NEAR(M(1).pinWeightMlp, 0.5f, 1e-4f);
    EXPECT_TRUE(balance->IsStanding());
    c.rigidbody = M(2).body.Get();  // its own limbs never knock it
    c.impulse = {0, 0, balance->knockOutImpulse * 2};
    puppet->MuscleCollision(1, c);
    EXPECT_TRUE(balance->IsStanding());
    // Same impulse and same muscle as the hit just ignored. Only the striking body differs, so
    // that alone decides the knock-down.
    c.rigidbody = body;
    puppet->MuscleCollision(1, c);
    EXPECT_EQ(balance->State(), BalanceState::Unpinned);
}

// Runs the whole cycle with a real physics contact, where the other tests call the behaviour or
// the muscles directly.
TEST_F(BalanceCycle, ThrownBoxKnocksItDownAndItGetsUp) {
    Make();
    auto* thrower = tw.Create("Thrower")->AddComponent<PuppetLabThrower>();
    thrower->puppet = puppet;
    thrower->firstDelay = 0.5f;
    // Longer than the 11 s simulated here, so exactly one box is thrown and nothing can disturb
    // the get-up.
    thrower->interval = 1000;
    std::vector<BalanceState> states;
    balance->OnStateChanged += [&](BalanceState s) { states.push_back(s); };
    tw.StepSeconds(3.0f);
    ASSERT_EQ(thrower->Thrown(), 1);
    // Stops the test here if nothing was recorded, since reading states[0] from an empty vector is
    // undefined.
    ASSERT_FALSE(states.empty()) << "the box did not knock the puppet down";
    EXPECT_EQ(states[0], BalanceState::Unpinned);
    EXPECT_LT(BodyOf(0)->Position().y, 0.6f);  // down on the floor
    tw.StepSeconds(8.0f);
    // The full list is compared, so a second fall during the get-up or a skipped phase fails as
    // well.
    EXPECT_EQ(states, (std::vector<BalanceState>{BalanceState::Unpinned, BalanceState::GettingUp,
                                                 BalanceState::Standing}));
    EXPECT_GT(BodyOf(0)->Position().y, 0.8f);  // standing again
    float dist = 0, angle = 0;
    FollowError(dist, angle);
    EXPECT_LT(dist, 0.05f);
}

}  // namespace
