#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/core/Log.h"
#include "engine/ik/IkModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "game/player/CustomCharacterAnimation.h"
#include "game/player/CustomFallBehaviour.h"
#include "tests/game/player/PlayerTestSupport.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// The template draws its segments.
bool registered = (testing_support::AddRegistrar(&eng::RegisterRenderComponents), true);

int Count(const std::string& line) {
    const auto& lines = eng::Log::Captured();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The whole player as the game builds it (template: input, mover, body animation, IK, ragdoll and
// its behaviours) on a wide flat ground.
class PlayerBodyTest : public player_test::PlayerFixture {
protected:
    PlayerBodyTest() {
        tw.engine().AddModule<eng::AnimationModule>();
        tw.engine().AddModule<eng::IkModule>();
        tw.engine().AddModule<eng::PuppetModule>();
    }

    void Spawn(float dt = 1.0f / 60.0f) {
        Ground(400);
        player = tw.world().Instantiate(tw.world().LoadTemplate("templates/Player.json"));
        balance = player->GetComponentInChildren<eng::BalanceBehaviour>(true);
        fall = player->GetComponentInChildren<CustomFallBehaviour>(true);
        mover = player->GetComponentInChildren<CharacterPuppet>(true);
        puppet = player->GetComponentInChildren<eng::RagdollPuppet>(true);
        anim = player->GetComponentInChildren<CustomCharacterAnimation>(true);
        ik = player->GetComponentInChildren<eng::FullBodySolver>(true);
        input = player->GetComponent<UserControlThirdPerson>();
        tw.StepSeconds(0.5f, dt);
        rb = mover->R.Get();
    }
    template <class S>
    bool In() const {
        return anim->BodyStateMachine.IsInState<S>();
    }
    float HipsFromPose() const {
        const eng::Muscle& h = puppet->Muscles()[0];
        return eng::Distance(h.body->transform().Position(), h.targetPosition);
    }

    eng::GameObject* player = nullptr;
    eng::BalanceBehaviour* balance = nullptr;
    CustomFallBehaviour* fall = nullptr;
    eng::RagdollPuppet* puppet = nullptr;
    CustomCharacterAnimation* anim = nullptr;
    eng::FullBodySolver* ik = nullptr;
};

// A jump on flat ground while running lands on its feet, at any frame rate: the ragdoll keeps its
// balance, is never frozen by the landing speed, and the body walks on.
class JumpLandingTest : public PlayerBodyTest, public ::testing::WithParamInterface<float> {};

TEST_P(JumpLandingTest, AWalkWithAJumpLandsStanding) {
    const float dt = 1.0f / GetParam();
    Spawn(dt);
    Key(Key::W, true);
    tw.StepSeconds(1.5f, dt);
    const float z0 = rb->Position().z;
    Key(Key::Space, true);
    tw.StepSeconds(0.1f, dt);
    Key(Key::Space, false);
    float top = 0, worstHips = 0;
    bool leftGround = false;
    const double end = eng::Time::GameTime() + 5.5;
    while (eng::Time::GameTime() < end) {
        tw.Step(1, dt);
        top = std::max(top, rb->Position().y);
        leftGround = leftGround || In<Airborne>();
        worstHips = std::max(worstHips, HipsFromPose());
        ASSERT_TRUE(balance->IsStanding()) << "t=" << eng::Time::GameTime() << " hips " << HipsFromPose();
    }
    Key(Key::W, false);
    EXPECT_TRUE(leftGround);
    EXPECT_GT(top, 1.5f);
    EXPECT_LT(worstHips, balance->knockOutDistance);
    EXPECT_EQ(puppet->State(), eng::PuppetState::Alive);
    EXPECT_EQ(Count("Set frozen"), 0);
    EXPECT_EQ(Count("SetFall"), 0);
    EXPECT_TRUE(In<OnGroundDirectional>());
    EXPECT_GT(rb->Position().z - z0, 10.0f);  // still walking after the landing
}

INSTANTIATE_TEST_SUITE_P(FrameRates, JumpLandingTest, ::testing::Values(60.0f, 30.0f, 144.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Hz"; });

// Landing pins the hips with the body effector at full weight, then hands them back to the
// animation over 0.6 s; the held goal rides with the character, never at the world origin.
// The player template carries its own copy of the rig; it must wear the body that the humanoid
// template (written by clipgen) describes, and keep the ten segments the puppet and skins name.
TEST_F(PlayerBodyTest, WearsTheHumanoidBodyWithItsTenSegments) {
    auto read = [](const std::string& rel) {
        std::string text;
        EXPECT_TRUE(eng::Paths::ReadFile(eng::Paths::AssetPath(rel), text)) << rel;
        return eng::Json::parse(text);
    };
    eng::Json humanoid = read("templates/Humanoid.json"), playerFile = read("templates/Player.json");
    std::function<const eng::Json*(const eng::Json&)> character = [&](const eng::Json& o) -> const eng::Json* {
        if (o.value("name", "") == "Character") return &o;
        if (o.contains("children"))
            for (const eng::Json& c : o["children"])
                if (const eng::Json* f = character(c)) return f;
        return nullptr;
    };
    const eng::Json* c = character(playerFile);
    ASSERT_NE(c, nullptr);
    // The player's rig may carry more (ids, a weapon holder), but every piece of the humanoid's body
    // must be there as generated.
    std::function<bool(const eng::Json&, const eng::Json&)> covers = [&](const eng::Json& body,
                                                                        const eng::Json& rig) {
        for (const auto& [key, value] : body.items()) {
            if (key != "children") {
                if (!rig.contains(key) || rig[key] != value) return false;
                continue;
            }
            if (!rig.contains("children")) return false;
            for (const eng::Json& part : value) {
                bool found = false;
                for (const eng::Json& have : rig["children"])
                    if (have.value("name", "") == part.value("name", "") && covers(part, have)) found = true;
                if (!found) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(covers(humanoid["children"][0], (*c)["children"][0])) << "rerun clipgen's body into the Player template";

    Spawn();
    eng::Transform* rig = player->transform().FindDeep("Character");  // the mover is a "Body" too
    ASSERT_NE(rig, nullptr);
    for (const auto& seg : eng::humanoid::Segments()) {
        eng::Transform* t = rig->FindDeep(seg.name);
        ASSERT_NE(t, nullptr) << seg.name;
        if (seg.name == "Head") t = t->Find("Head");  // the bone first, then its segment
        ASSERT_NE(t, nullptr) << seg.name;
        EXPECT_NE(t->gameObject().GetComponent<eng::MeshRenderer>(), nullptr) << seg.name;
    }
}

TEST_F(PlayerBodyTest, TheLandingBlendHoldsTheHipsWithTheBodyThenFadesOut) {
    Spawn();
    Key(Key::W, true);
    tw.StepSeconds(1);
    Key(Key::Space, true);
    tw.StepSeconds(0.1f);
    Key(Key::Space, false);
    for (int i = 0; i < 600 && !In<Airborne>(); ++i) tw.Step();
    ASSERT_TRUE(In<Airborne>());
    for (int i = 0; i < 600 && In<Airborne>(); ++i) tw.Step();
    ASSERT_TRUE(In<OnGroundDirectional>());
    const double landed = eng::Time::GameTime();
    EXPECT_GT(ik->body.positionWeight, 0.9f);
    float last = ik->body.positionWeight;
    while (eng::Time::GameTime() < landed + 0.7) {
        tw.Step();
        EXPECT_LE(ik->body.positionWeight, last);
        last = ik->body.positionWeight;
        if (last > 0) {
            const eng::Transform* root = ik->Root();
            EXPECT_LT(eng::Distance(ik->body.position, root->Position()), 1.5f) << "goal left the body";
        }
    }
    EXPECT_EQ(ik->body.positionWeight, 0);
    EXPECT_LT(eng::Time::GameTime() - landed, 0.7 + 1e-6);
    Key(Key::W, false);
}

// The turret's posing state: hooks run on entry, each frame and on exit; the IK is on only while
// posed and its effectors get back the targets and weights they had at start.
TEST_F(PlayerBodyTest, InteractExternalRunsItsHooksAndRestoresTheEffectorsOnExit) {
    Spawn();
    eng::GameObject* grip = tw.Create("Grip");
    InteractExternal& s = *anim->SInteractExternal;
    int enter = 0, run = 0, physicsRun = 0, exit = 0;
    s.OnEnter += [&] { ++enter; };
    s.OnRun += [&] { ++run; };
    s.OnPhysicsRun += [&] { ++physicsRun; };
    s.OnExit += [&] { ++exit; };
    const float startWeight = ik->leftHand.positionWeight;
    ik->SetEnabled(false);

    anim->ContinuesInteractWith();
    EXPECT_TRUE(In<InteractExternal>());
    EXPECT_EQ(enter, 1);
    EXPECT_TRUE(ik->Enabled());
    anim->SetFBBIKTarget(&grip->transform(), eng::FullBodyEffector::LeftHand, 1, 0.5f);
    tw.Step(5);
    EXPECT_EQ(physicsRun, 5);  // the per-frame work is the physics-run hook
    EXPECT_EQ(run, 0);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(ik->leftHand.target.Get(), &grip->transform());

    anim->SetAndUpdateMovement();
    EXPECT_EQ(exit, 1);
    EXPECT_FALSE(ik->Enabled());
    EXPECT_EQ(Count("ResetFBBIKTargets"), 1);
    EXPECT_EQ(ik->leftHand.target.Get(), nullptr);
    EXPECT_EQ(ik->leftHand.positionWeight, startWeight);
    EXPECT_EQ(ik->leftHand.rotationWeight, 0);
    EXPECT_TRUE(In<OnGroundDirectional>());
    tw.Step(3);
    EXPECT_EQ(physicsRun, 5);
}

// The fall behaviour's physics step, driven by hand on a still ragdoll: its blend target from the
// hips' height above ground and vertical speed, the blend rate, and the end of the fall.
class FallStepTest : public PlayerBodyTest {
protected:
    void SpawnFalling() {
        Spawn();
        fall->Activate();
        ASSERT_TRUE(In<Fall>());
        ASSERT_FALSE(puppet->IsBlending());
        hips = puppet->Muscles()[0].body.Get();
    }
    // One step with the hips put at (x, height, 0) moving up at `rise` m/s.
    void StepAt(float x, float height, float rise, float dt) {
        hips->SetPosition({x, height, 0});
        hips->SetVelocity({0, rise, 0});
        puppet->PhysicsStep(dt);
    }
    eng::Rigidbody* hips = nullptr;
};

TEST_F(FallStepTest, TheBlendMovesTowardFallingWhenHighOrRisingElseTowardWrithing) {
    SpawnFalling();
    struct Case {
        const char* name;
        float x, height, rise;
        float target;
    } cases[] = {
        {"high above the ground", 0, 6, 0, 1},
        {"just above the writhe height", 0, 4.2f, 0, 1},
        {"just below it", 0, 3.8f, 0, 0},
        {"nothing below at all", 1000, 1, 0, 1},
        {"low and rising fast", 0, 1, 3, 1},
        {"low and rising slowly", 0, 1, 0.5f, 0},
        {"low and falling fast", 0, 1, -10, 0},
        {"lying on the ground", 0, 0.2f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fall->_fallBlend = 0.5f;
        const float timer = fall->timer;
        StepAt(c.x, c.height, c.rise, 0.1f);
        EXPECT_NEAR(fall->_fallBlend, c.target > 0.5f ? 0.8f : 0.2f, 1e-4f);  // blendSpeed 3 per second
        EXPECT_NEAR(fall->timer - timer, 0.1f, 1e-5f);
    }
    // The blend stops at its target.
    fall->_fallBlend = 0.9f;
    StepAt(0, 6, 0, 0.1f);
    EXPECT_EQ(fall->_fallBlend, 1);
    fall->_fallBlend = 0.1f;
    StepAt(0, 0.2f, 0, 0.1f);
    EXPECT_EQ(fall->_fallBlend, 0);
}

TEST_F(FallStepTest, TheFallEndsOnceAfterItsLeastTimeWhenTheRagdollIsSlow) {
    SpawnFalling();
    int ends = 0;
    fall->onEnd.switchToBehaviour.clear();
    fall->onEnd.calls.runtime += [&] { ++ends; };
    fall->canEnd = true;
    struct Case {
        const char* name;
        float speed;
        int endsAfter;
    } cases[] = {
        {"slow but too early (0.5 s)", 0, 0},
        {"slow but too early (1.0 s)", 0, 0},
        {"old enough but too fast", 1, 0},
        {"old enough and slow", 0.2f, 1},
        {"never twice", 0, 1},
        {"never twice, later", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepAt(0, 0.2f, c.speed, 0.5f);
        EXPECT_EQ(ends, c.endsAfter);
    }
    EXPECT_TRUE(fall->endTriggered);

    // A fresh activation resets the timer and lets the fall end again; without canEnd it never does.
    fall->canEnd = false;
    balance->Activate();
    fall->Activate();
    EXPECT_EQ(fall->timer, 0);
    EXPECT_FALSE(fall->endTriggered);
    for (int i = 0; i < 8; ++i) StepAt(0, 0.2f, 0, 0.5f);
    EXPECT_EQ(ends, 1);
    fall->canEnd = true;
    StepAt(0, 0.2f, 0, 0.5f);
    EXPECT_EQ(ends, 2);
}

TEST_F(FallStepTest, RaycastLayersOfEverythingWarn) {
    SpawnFalling();
    const int before = eng::Log::Warnings();
    StepAt(0, 6, 0, 0.1f);
    EXPECT_EQ(eng::Log::Warnings(), before);  // the scene's layers are fine
    fall->raycastLayers = -1;
    StepAt(0, 6, 0, 0.1f);
    StepAt(0, 6, 0, 0.1f);
    EXPECT_GE(eng::Log::Warnings(), before + 1);
}

}  // namespace
