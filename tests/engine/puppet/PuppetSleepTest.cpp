// A limp puppet at rest goes to sleep, though its joints keep jittering, and wakes when struck or
// given a new drive target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tests/engine/puppet/PuppetFixture.h"

using namespace eng;
using testing_support::PuppetFixture;

namespace {

struct PuppetSleep : PuppetFixture {
    // Steps until every body sleeps; the seconds it took, or -1.
    float StepUntilAsleep(float limit) {
        for (float t = 0; t < limit; t += 1.0f / 60.0f) {
            if (puppet->IsAsleep()) return t;
            tw.Step();
        }
        return puppet->IsAsleep() ? limit : -1;
    }
    Vector3 Centre() const {
        Vector3 c(0);
        float mass = 0;
        for (const Muscle& m : puppet->Muscles()) {
            c += m.body->WorldCenterOfMass() * m.body->Mass();
            mass += m.body->Mass();
        }
        return c / mass;
    }
};

TEST_F(PuppetSleep, ALimpPuppetFallsAsBeforeThenSleepsAndStaysPut) {
    Make(false);
    tw.StepSeconds(0.2f);
    puppet->Kill();
    // Falling and settling are left alone: nothing sleeps while the body still moves.
    std::vector<float> heights;
    for (int i = 0; i < 5; ++i) {
        tw.StepSeconds(1.0f);
        heights.push_back(BodyOf(0)->Position().y);
        if (heights.back() > 0.3f) {
            EXPECT_FALSE(puppet->IsAsleep()) << "asleep while falling";
        }
    }
    const float slept = StepUntilAsleep(6.0f);
    ASSERT_GE(slept, 0) << "still awake 11 s after the fall";
    EXPECT_LT(BodyOf(0)->Position().y, 0.12f);  // lying on the floor, settled, not caught mid-slide
    const Vector3 lying = Centre();
    tw.StepSeconds(2.0f);
    EXPECT_TRUE(puppet->IsAsleep());
    EXPECT_LT(Distance(Centre(), lying), 1e-5f);
}

TEST_F(PuppetSleep, ARestingPuppetWakesWhenStruckOrDrivenAnew) {
    struct Case {
        const char* what;
        bool strike;  // else a new drive target: the animated arm is raised
    };
    for (const Case& c : {Case{"struck by a box", true}, Case{"a new drive target", false}}) {
        SCOPED_TRACE(c.what);
        Make(false);
        // Limp muscles are off by default; a drive only exists with some tone left.
        if (!c.strike) {
            puppet->deadMuscleWeight = 0.05f;
            puppet->deadMuscleDamper = 5;
        }
        tw.StepSeconds(0.2f);
        puppet->Kill();
        ASSERT_GE(StepUntilAsleep(12.0f), 0);
        const Vector3 lying = Centre();
        if (c.strike) {
            GameObject* box = tw.Create("Box");
            // A slanting blow shoves the body along the floor, not just into it.
            box->transform().SetPosition(BodyOf(1)->Position() + Vector3{-0.6f, 1.0f, 0});
            box->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
            auto* rb = box->AddComponent<Rigidbody>();
            rb->SetMass(20);
            rb->SetVelocity({4, -6, 0});
        } else {
            Bone("LeftUpperArm")->SetLocalRotation(Euler(0, 0, 120) * Bone("LeftUpperArm")->LocalRotation());
        }
        bool woke = false;
        for (int i = 0; i < 30 && !woke; ++i) {
            tw.Step();
            woke = !puppet->Muscles()[0].body->IsSleeping() || !puppet->Muscles()[3].body->IsSleeping();
        }
        EXPECT_TRUE(woke);
        tw.StepSeconds(0.5f);
        EXPECT_FALSE(puppet->IsAsleep()) << "back asleep before the push played out";
        if (c.strike) {
            EXPECT_GT(Distance(Centre(), lying), 0.01f);
        }
        // And down again once it rests.
        EXPECT_GE(StepUntilAsleep(12.0f), 0);
        root->SetActive(false);
        tw.world().Destroy(root);
        tw.Step();
    }
}

}  // namespace

namespace {

// Ten puppets dropped lying one above the other, each turned from the one below: a heap.
struct PileOfTen : PuppetFixture {
    std::vector<RagdollPuppet*> pile;
    void MakePile() {
        for (int i = 0; i < 10; ++i) {
            GameObject* r = tw.Create("PuppetRoot");
            GameObject* c = humanoid::Build(tw.world(), "Character", &r->transform());
            const Quaternion lying = Euler(90, static_cast<float>(i) * 37.0f, 0);
            const Vector3 hips{0, 0.4f + 0.45f * static_cast<float>(i), 0};
            c->transform().SetPositionAndRotation(hips - lying * Vector3{0, humanoid::kHipsHeight, 0}, lying);
            GameObject* p = tw.Create("Puppet", r);
            pile.push_back(p->AddComponent<RagdollPuppet>());
        }
        tw.Step();
        for (RagdollPuppet* p : pile) p->Kill();
    }
    bool AllAsleep() const {
        return std::all_of(pile.begin(), pile.end(), [](const RagdollPuppet* p) { return p->IsAsleep(); });
    }
};

TEST_F(PileOfTen, ComesToRestAsAHeapAndSleeps) {
    MakePile();
    float t = 0;
    for (; t < 12 && !AllAsleep(); t += 1.0f / 60.0f) tw.Step();
    ASSERT_TRUE(AllAsleep()) << "the heap is still awake 12 s after the deaths";
    float top = 0, spread = 0;
    for (RagdollPuppet* p : pile) {
        const Vector3 hips = p->Muscles()[0].body->Position();
        top = std::max(top, hips.y);
        spread = std::max(spread, std::sqrt(hips.x * hips.x + hips.z * hips.z));
    }
    EXPECT_GT(top, 0.2f) << "flattened out instead of lying in a heap";
    EXPECT_LT(spread, 2.0f) << "the heap slid apart";
    // Asleep means still: nothing drifts afterwards.
    const Vector3 before = pile.back()->Muscles()[0].body->Position();
    tw.StepSeconds(2);
    EXPECT_TRUE(AllAsleep());
    EXPECT_LT(Distance(pile.back()->Muscles()[0].body->Position(), before), 1e-5f);
}

}  // namespace

// A dead body's animation may play on underneath it; with no muscle tone left it must not keep
// the body awake. Its own drag comes back when it lives again.
TEST_F(PuppetSleep, ADeadBodySleepsThoughItsAnimationPlaysOnAndGetsItsDragBackAlive) {
    Make(false);
    const float drag = BodyOf(3)->GetComponent<Rigidbody>()->Drag();
    const float angularDrag = BodyOf(3)->GetComponent<Rigidbody>()->AngularDrag();
    tw.StepSeconds(0.2f);
    puppet->Kill();
    EXPECT_EQ(BodyOf(3)->GetComponent<Rigidbody>()->AngularDrag(), puppet->deadAngularDrag);
    bool slept = false;
    for (int i = 0; i < 60 * 12 && !slept; ++i) {
        Bone("LeftUpperArm")->SetLocalRotation(Euler(0, 0, 0.5f) * Bone("LeftUpperArm")->LocalRotation());
        tw.Step();
        slept = puppet->IsAsleep();
    }
    EXPECT_TRUE(slept);
    puppet->Resurrect();
    EXPECT_EQ(BodyOf(3)->GetComponent<Rigidbody>()->Drag(), drag);
    EXPECT_EQ(BodyOf(3)->GetComponent<Rigidbody>()->AngularDrag(), angularDrag);
}

// A body lying asleep under a rig nothing animates keeps its written pose without the rig being
// read again; anything that moves the rig, a body or the weights must still show in that pose,
// and every next frame must still start from the animated pose.
TEST_F(PuppetSleep, ASleepingBodysRigShowsWhateverMovesUnderIt) {
    struct Case {
        const char* what;
        std::function<void(PuppetSleep&)> change;
        bool shown;  // the bones show the bodies, else the animated pose
    };
    const Case cases[] = {
        {"nothing", [](PuppetSleep&) {}, true},
        {"the character moved", [](PuppetSleep& f) { f.character->transform().Translate({0.5f, 0, 0.3f}, true); }, true},
        {"a bone between muscles turned",
         [](PuppetSleep& f) { f.Bone("Chest")->SetLocalRotation(Euler(0, 50, 20) * f.Bone("Chest")->LocalRotation()); },
         true},
        {"a muscle's bone turned",
         [](PuppetSleep& f) {
             f.Bone("LeftLowerArm")->SetLocalRotation(Euler(60, 0, 0) * f.Bone("LeftLowerArm")->LocalRotation());
         },
         true},
        {"a body moved",
         [](PuppetSleep& f) {
             Transform* arm = f.BodyOf(f.puppet->MuscleIndex(f.Bone("LeftUpperArm")));
             arm->SetPositionAndRotation(arm->Position() + Vector3{0, 0.3f, 0}, Euler(0, 0, 70) * arm->Rotation());
         },
         true},
        {"the mapping let go", [](PuppetSleep& f) { f.puppet->mappingWeight = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(false);
        tw.StepSeconds(0.2f);
        puppet->Kill();
        ASSERT_GE(StepUntilAsleep(12.0f), 0);
        tw.StepSeconds(0.5f);
        c.change(*this);
        std::vector<Quaternion> animated;  // the pose this frame starts from, as nothing animates it
        for (const Muscle& m : puppet->Muscles()) animated.push_back(m.target->LocalRotation());
        float worstAngle = 0, worstHips = 0, worstLocal = 0, worstTarget = 0;
        puppet->OnPoseWritten += [&] {
            for (const Muscle& m : puppet->Muscles()) {
                const Quaternion want = c.shown ? m.BodyTransform()->Rotation() : m.targetRotation;
                worstAngle = std::max(worstAngle, Angle(m.target->Rotation(), want));
            }
            const Muscle& hips = M(0);
            worstHips = Distance(hips.target->Position(), c.shown ? hips.BodyTransform()->Position() : hips.targetPosition);
        };
        for (int i = 0; i < 3; ++i) {
            tw.Step();
            // Drawn, the write is undone: the next frame starts from the animated pose, and the
            // drive targets are that pose.
            for (size_t k = 0; k < animated.size(); ++k) {
                const Muscle& m = puppet->Muscles()[k];
                worstLocal = std::max(worstLocal, Angle(m.target->LocalRotation(), animated[k]));
                worstTarget = std::max(worstTarget, Angle(m.target->Rotation(), m.targetRotation));
                worstTarget = std::max(worstTarget, Distance(m.target->Position(), m.targetPosition) * 100);
            }
        }
        EXPECT_LT(worstAngle, 0.05f);
        EXPECT_LT(worstHips, 1e-4f);
        EXPECT_LT(worstLocal, 0.05f);
        EXPECT_LT(worstTarget, 0.05f);  // degrees, or centimetres
        root->SetActive(false);
        tw.world().Destroy(root);
        tw.Step();
    }
}
