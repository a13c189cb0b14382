// The mech's procedural legs on a bare two-joint leg: a foot left behind steps to a foothold ahead
// of the motion and blasts where it lands; partner legs never swing together; with no ground in
// reach a longer ray is tried, and with none at all the foot stays put.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ik/IkModule.h"
#include "engine/physics/PhysicsModule.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/StaticExploder.h"
#include "game/titan/MechSpider.h"
#include "game/titan/MechSpiderLeg.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

class MechLegs : public ::testing::Test {
protected:
    MechLegs() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::IkModule>();
        eng::GameObject* g = tw.Create("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->transform().SetLocalScale({40, 1, 40});
        g->AddComponent<eng::BoxCollider>();
    }

    // The body at `at` with its spider; legs hang from hips 1 m up at the given side offsets.
    void Body(Vector3 at) {
        mech = tw.Create("Mech");
        mech->transform().SetPosition(at);
        spider = mech->AddComponent<MechSpider>();
        spider->body = &mech->transform();
    }
    MechSpiderLeg* Leg(Vector3 side, int damage = 0) {
        eng::GameObject* legObject = tw.Create("Leg", mech);
        eng::GameObject* hip = tw.Create("Hip", legObject);
        hip->transform().SetLocalPosition(side + Vector3(0, 1, 0));
        eng::GameObject* foot = tw.Create("Foot", hip);
        foot->transform().SetLocalPosition({0, -1, 0});
        auto* solver = legObject->AddComponent<eng::LegSolver>();
        solver->points = {&hip->transform(), &foot->transform()};
        auto* leg = legObject->AddComponent<MechSpiderLeg>();
        leg->mechSpider = spider;
        leg->yOffset = eng::ui::ResponseCurve({{0, 0}, {0.5f, 0.5f}, {1, 0}});
        leg->_stepDamage = damage;
        leg->_hitLayers = -1;
        return leg;
    }
    // Frames with the body moved by `velocity` each frame; `each` after every frame.
    void Walk(Vector3 velocity, float seconds, const std::function<void()>& each = {}) {
        const double end = eng::Time::GameTime() + seconds;
        while (eng::Time::GameTime() < end) {
            mech->transform().SetPosition(mech->transform().Position() + velocity / 60.0f);
            tw.Step();
            if (each) each();
        }
    }

    testing_support::TestWorld tw;
    eng::GameObject* mech = nullptr;
    MechSpider* spider = nullptr;
};

TEST_F(MechLegs, AFootLeftBehindStepsAheadOfTheMotionAndStaysPlantedBetweenSteps) {
    Body({0, 0, 0});
    MechSpiderLeg* leg = Leg({1, 0, 0});
    tw.StepSeconds(0.8f);  // the step in place at start is over
    ASSERT_FALSE(leg->IsStepping());
    const Vector3 planted = leg->position();
    EXPECT_NEAR(planted.y, leg->footHeight, 0.01f) << "the foot is not on the ground";

    int steps = 0;
    float lastStep = leg->lastStepTime;
    float worstLag = 0;
    Walk({4, 0, 0}, 3, [&] {
        if (leg->lastStepTime != lastStep) ++steps, lastStep = leg->lastStepTime;
        if (!leg->IsStepping()) {
            EXPECT_NEAR(leg->position().y, leg->footHeight, 0.01f) << "a resting foot left the ground";
            worstLag = std::max(worstLag, mech->transform().Position().x + 1 - leg->position().x);
        }
    });
    EXPECT_GE(steps, 4);
    EXPECT_LT(worstLag, 2.5f) << "the foot was left behind";
    // After the motion stops it comes to rest on its foothold under the hip.
    Walk({0, 0, 0}, 1.5f);
    EXPECT_NEAR(leg->position().x, mech->transform().Position().x + 1, leg->maxOffset * 1.2f);
}

TEST_F(MechLegs, PartnerLegsNeverSwingTogether) {
    Body({0, 0, 0});
    MechSpiderLeg* a = Leg({1, 0, 0});
    MechSpiderLeg* b = Leg({-1, 0, 0});
    a->unSync = b;
    b->unSync = a;
    tw.StepSeconds(0.8f);  // both step in place at start, each on its own
    int together = 0, swings = 0;
    bool aWas = false;
    Walk({8, 0, 0}, 3, [&] {
        together += a->IsStepping() && b->IsStepping();
        swings += a->IsStepping() && !aWas;
        aWas = a->IsStepping();
    });
    EXPECT_GE(swings, 3);
    EXPECT_EQ(together, 0);
}

TEST_F(MechLegs, EveryTouchDownBlastsAtTheFootStartingWithTheStepInPlace) {
    Body({0, 0, 0});
    // A trigger is not ground for the legs, but the blast finds it.
    eng::GameObject* box = tw.Create("Target");
    box->transform().SetPosition({1.2f, 0.2f, 0});
    box->AddComponent<eng::BoxCollider>()->SetTrigger(true);
    Health* h = box->AddComponent<Health>();
    h->HP = 1000;
    MechSpiderLeg* leg = Leg({1, 0, 0}, 50);
    tw.StepSeconds(0.8f);
    // The step in place lands where the foot end was at start (this one-bone leg cannot shorten).
    const float d = eng::Distance(leg->ik->LastPoint()->Position(), box->transform().Position());
    ASSERT_LT(d, MechSpiderLeg::kStepBlastRadius);
    EXPECT_EQ(1000 - h->HP, StaticExploder::FalloffDamage(50, d, MechSpiderLeg::kStepBlastRadius));
}

TEST_F(MechLegs, WithNoGroundInReachALongerRayIsTriedAndTheFootStepsDown) {
    Body({0, 9, 0});  // the foot hangs 9 m up: beyond the 5 m reach, within three times it
    MechSpiderLeg* leg = Leg({1, 0, 0});
    tw.StepSeconds(2);
    EXPECT_NEAR(leg->position().y, leg->footHeight, 0.01f);
}

TEST_F(MechLegs, WithNoGroundAtAllTheFootStaysWhereItIs) {
    Body({100, 0, 0});  // past the ground's edge
    MechSpiderLeg* leg = Leg({1, 0, 0});
    tw.StepSeconds(0.8f);
    const Vector3 at = leg->position();
    Walk({3, 0, 0}, 1);
    EXPECT_LT(eng::Distance(leg->position(), at), 1e-4f);
    EXPECT_FALSE(leg->IsStepping());
}

}  // namespace
