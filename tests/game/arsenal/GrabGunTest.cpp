// The tool gun and the gravity gun: what they catch, how they carry it, how they let it go, and
// the guards around a body held by two guns, destroyed in the grip or owned by the holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/GraviGun.h"
#include "game/arsenal/SetupOutline.h"
#include "game/arsenal/ToolGun.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"
#include "game/building/BuildingCreator.h"
#include "game/core/damage/Explosible.h"
#include "game/player/ScrollUI.h"
#include "game/player/WeaponController.h"
#include "tests/game/arsenal/ArsenalFixture.h"

using eng::Vector3;

namespace {

// Puts grab guns and props into a small world and checks what a gun catches, how it carries the
// body and what state it leaves behind. A catch comes either from HitStart followed by stepped
// time, which runs the search, or from a direct CreateLink, which skips it. HitEnd, HitIterrupt,
// Unlink or the loss of the gun or the body then ends the hold, and the tests compare the body's
// kinematic flag, gravity, velocity and layers with those before. Outlines are read from one
// shared object and catches also from captured log lines, matched whole.
int LogCount(const std::string& line) {
    const auto& lines = eng::Log::Captured();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Holds the one outline that the guns of a test share, and builds guns and props in front of them.
// The guns are not handed the outline; tests just read which renderers it lists. The building
// statics are reset on both sides because guns listen to its build event.
class GrabGunTest : public arsenal_test::ArsenalTest {
protected:
    GrabGunTest() {
        eng::GameObject* o = tw.Create("Outline");
        outline = o->AddComponent<eng::Outline>();
        outline->includeChildren = false;
        o->AddComponent<SetupOutline>()->_outline = outline;
        BuildingCreator::ResetStatics();
    }
    ~GrabGunTest() override { BuildingCreator::ResetStatics(); }

    // Parts are attached and set up before the single step at the end, because the gun's start
    // reads them. The beam and effect are children of the gun, so they move with it and go when it
    // is destroyed.
    template <class G>
    G* MakeGun(const std::string& name = "Gun", Vector3 at = {0, 1, 0}) {
        G* g = Gun<G>(name);
        g->transform().SetPosition(at);
        eng::GameObject* beam = tw.Create(name + "Beam", &g->gameObject());
        g->_lineRenderer = beam->AddComponent<eng::LineRenderer>();
        // The gun's start saves this width as its default and then narrows the beam to the idle
        // width, so it has to be set before the first step.
        g->_lineRenderer->widthMultiplier = 0.6f;
        eng::GameObject* fx = tw.Create(name + "Fx", &g->gameObject());
        auto* ps = fx->AddComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        ps->Stop(true);  // made playing: the setting came after its creation
        g->Effects.emplace_back(ps);
        // With every layer in the mask, whatever a search passes over is left out by the gun's own
        // checks.
        g->_layerMask = eng::Physics::AllLayers;
        tw.Step();  // its start: the beam buffers
        return g;
    }
    // The box is 0.5 m deep, so its near face is 0.25 m closer than the given position. The
    // renderer is there to give the outline something to list.
    eng::Rigidbody* Prop(const std::string& name, Vector3 at, float mass = 10, bool kinematic = true) {
        eng::GameObject* o = Box(name, at, {0.5f, 0.5f, 0.5f}, false);
        o->AddComponent<eng::MeshRenderer>();
        auto* rb = o->AddComponent<eng::Rigidbody>();
        rb->SetMass(mass);
        rb->SetKinematic(kinematic);  // stays put until caught
        return rb;
    }
    // Physics steps happen at 50 Hz; a 60 Hz frame may have none, so step by time.
    void Seconds(float s) { tw.StepSeconds(s); }

    eng::Outline* outline = nullptr;
};

// ---- what the search catches ----

struct CatchCase {
    const char* what;
    // Unused when the case has no body.
    float mass;
    bool hasBody;
    bool caught;
};

class GrabGunCatch : public GrabGunTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(GrabGunCatch, TheSearchCatchesOnlyABodyOfAtMostATonne) {
    const CatchCase& c = GetParam();
    auto* gun = MakeGun<ToolGun>();
    if (c.hasBody) Prop("Target", {0, 1, 6}, c.mass);
    else Box("Target", {0, 1, 6}, {1, 1, 1});
    gun->HitStart();
    // Enough time for several physics steps at 50 Hz, so a target that is not caught was refused
    // and not merely missed.
    Seconds(0.2f);
    EXPECT_EQ(gun->IsHolding(), c.caught) << c.what;
    // Exactly one line also shows that the search stops after the catch and does not link again in
    // later steps.
    EXPECT_EQ(LogCount("Link to Target"), c.caught ? 1 : 0) << c.what;
    if (c.caught) {
        // The centre is at 6 m and the near face 0.25 m closer, so the ray hits at 5.75 m.
        EXPECT_NEAR(gun->LinkedRange(), 5.75f, 0.05f) << "the hold starts at the hit's distance";
    }
}

// The first two cases sit on either side of the limit: 1000 is still caught, 1000.5 is not.
INSTANTIATE_TEST_SUITE_P(Cases, GrabGunCatch,
                         ::testing::Values(CatchCase{"a tonne exactly", 1000, true, true},
                                           CatchCase{"half a kilo over", 1000.5f, true, false},
                                           CatchCase{"a light crate", 5, true, true},
                                           CatchCase{"a wall without a body", 0, false, false}));

TEST_F(GrabGunTest, TriggersAreSeenThroughAndTheNearestBodyIsCaught) {
    auto* gun = MakeGun<ToolGun>();
    // The trigger lies between the muzzle and both bodies, so a ray that stopped at it would catch
    // nothing.
    eng::GameObject* zone = Box("Zone", {0, 1, 3}, {2, 2, 0.5f});
    zone->GetComponent<eng::BoxCollider>()->SetTrigger(true);
    // The far body is made first, so picking by order of creation would give the wrong one.
    Prop("Far", {0, 1, 9});
    Prop("Near", {0, 1, 6});
    gun->HitStart();
    Seconds(0.1f);
    ASSERT_TRUE(gun->IsHolding());
    EXPECT_EQ(gun->LinkedBody()->gameObject().Name(), "Near");
}

// ---- the tool gun's hold and release ----

TEST_F(GrabGunTest, ToolGunCarriesTheBodyAndReleasesItWithTheCarriedSpeed) {
    auto* gun = MakeGun<ToolGun>();
    // The crate is dynamic with gravity on, the opposite of its state while held, so both the
    // change at the catch and the return at the release can be seen.
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 5}, 10, false);
    rb->SetUseGravity(true);
    gun->HitStart();
    Seconds(0.05f);
    ASSERT_TRUE(gun->IsHolding());
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_EQ(outline->renderers.size(), 1u) << "the crate is outlined";
    EXPECT_TRUE(ScrollUI::_isEnabled) << "the range hint shows while holding";
    // Sweep the aim to the right: the body follows a tenth of the way each step.
    for (int i = 0; i < 30; ++i) {
        // The muzzle moves 0.05 m a frame, 3 m/s at 60 Hz, for 1.5 m in all. The body lags behind,
        // so the checks below ask for less than that.
        gun->transform().SetPosition(gun->transform().Position() + Vector3{0.05f, 0, 0});
        tw.Step();
    }
    EXPECT_GT(rb->Position().x, 0.3f);
    // Read before the release, to have the value that the body should be given.
    const Vector3 carried = gun->CarriedVelocity();
    // Without a real speed here, the comparison after the release could pass with zero on both
    // sides.
    ASSERT_GT(carried.x, 0.5f);
    gun->HitEnd();
    EXPECT_FALSE(gun->IsHolding());
    EXPECT_FALSE(rb->IsKinematic()) << "a dynamic crate gets its own setting back";
    EXPECT_TRUE(rb->UseGravity());
    EXPECT_NEAR(eng::Distance(rb->Velocity(), carried), 0, 1e-3f);
    EXPECT_TRUE(outline->renderers.empty());
    EXPECT_FALSE(ScrollUI::_isEnabled);
}

TEST_F(GrabGunTest, AReleaseInTheStepOfTheCatchThrowsNothingLeftFromTheLastHold) {
    auto* gun = MakeGun<ToolGun>();
    eng::Rigidbody* first = Prop("First", {0, 1, 5}, 10, false);
    gun->HitStart();
    Seconds(0.05f);
    for (int i = 0; i < 20; ++i) {
        // A faster sweep, 6 m/s, leaves a large carried speed behind for the next hold to inherit
        // by mistake.
        gun->transform().SetPosition(gun->transform().Position() + Vector3{0.1f, 0, 0});
        tw.Step();
    }
    ASSERT_GT(eng::Magnitude(gun->CarriedVelocity()), 1.0f);
    gun->HitEnd();
    (void)first;
    // A second body caught and let go before any hold step.
    eng::Rigidbody* second = Prop("Second", {10, 1, 5}, 10, false);
    // The link is made and ended with no step between them, so this hold has no movement of its
    // own to measure. The second crate is off the aim line, which does not matter to CreateLink.
    gun->CreateLink(second, second->Position());
    gun->HitEnd();
    const Vector3 v = second->Velocity();
    // A speed worked out over zero elapsed time would be infinite or NaN, which the magnitude
    // check alone would describe poorly.
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(eng::Magnitude(v), 0, 1e-4f) << "no speed carried over from the first body";
}

TEST_F(GrabGunTest, AKinematicPropIsKinematicAgainAfterTheReleaseButWithGravityOn) {
    for (int kind = 0; kind < 2; ++kind) {
        AbstractGrabGun* gun = kind == 0 ? static_cast<AbstractGrabGun*>(MakeGun<ToolGun>("Tool"))
                                         : static_cast<AbstractGrabGun*>(MakeGun<GraviGun>("Gravi"));
        eng::Rigidbody* lamp = Prop(kind == 0 ? "LampA" : "LampB", {0, 1, 5}, 30, true);
        // Gravity is off before the catch and on after the release: the kinematic flag is
        // restored, but gravity is switched on whatever it was.
        lamp->SetUseGravity(false);
        gun->CreateLink(lamp, lamp->Position());
        Seconds(0.1f);
        // An interrupt ends the hold for both kinds of gun, while the gravity gun may keep its
        // body after a plain HitEnd.
        gun->HitIterrupt();
        EXPECT_TRUE(lamp->IsKinematic()) << (kind == 0 ? "tool gun" : "gravity gun");
        EXPECT_TRUE(lamp->UseGravity());
        eng::Destroy(&gun->gameObject());
        eng::Destroy(&lamp->gameObject());
        // The step lets the destruction take effect, so the second gun does not meet the first gun
        // or its lamp.
        tw.Step();
    }
}

struct ScrollCase {
    float stick;      // right stick y; the map scales it by 10
    float seconds;
    float startRange;
    // Equal bounds demand the exact value, used where the range must stop at a limit.
    float low, high;  // the range after the hold
};

class ToolGunScroll : public GrabGunTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ToolGunScroll, TheScrollValueMovesTheRangeAtItsRateWithinOneTo200) {
    const ScrollCase& c = GetParam();
    // The pad must be connected before its stick can drive the scroll value.
    eng::input::ConnectGamepad(true);
    auto* gun = MakeGun<ToolGun>();
    eng::Rigidbody* rb = Prop("Crate", {0, 1, c.startRange}, 10, false);
    // Linking at the centre and not at the near face makes the starting range exactly the one in
    // the case.
    gun->CreateLink(rb, {0, 1, c.startRange});
    ASSERT_NEAR(gun->LinkedRange(), c.startRange, 1e-4f);
    eng::input::SetGamepadAxis(eng::input::GamepadAxis::RightY, c.stick);
    Seconds(c.seconds);
    eng::input::SetGamepadAxis(eng::input::GamepadAxis::RightY, 0);
    EXPECT_GE(gun->LinkedRange(), c.low);
    EXPECT_LE(gun->LinkedRange(), c.high);
    gun->HitEnd();
}

// The rate is the scroll value in metres per second. From 185, three seconds at 10 would reach
// 215, so the range stops at 200. From 4, one second at -10 would reach -6, so it stops at 1. Half
// a stick down gives -5, and 10 becomes about 5.
INSTANTIATE_TEST_SUITE_P(Cases, ToolGunScroll,
                         ::testing::Values(ScrollCase{1, 1, 5, 14.5f, 15.5f},     // +10 for 1 s: about 10 m
                                           ScrollCase{1, 3, 185, 200, 200},      // never past 200
                                           ScrollCase{-1, 1, 4, 1, 1},           // never under 1
                                           ScrollCase{-0.5f, 1, 10, 4.5f, 5.5f}));

// ---- the obstacle test ----

struct ObstacleCase {
    float wall;   // distance of the wall from the muzzle
    float range;  // where the gravity gun's hold point settles
};

class GraviGunObstacle : public GrabGunTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(GraviGunObstacle, AWallNearerThanTheHoldPointShortensItUnlessWithinOneMetre) {
    const ObstacleCase& c = GetParam();
    auto* gun = MakeGun<GraviGun>();
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 6}, 10, false);
    gun->CreateLink(rb, {0, 1, 6});
    // The wall is 0.1 m thick and placed half of that further away, so its near face is exactly at
    // the distance in the case. It is added after the link, so it cannot get in the way of the
    // catch.
    Box("Wall", {0, 1, c.wall + 0.05f}, {4, 4, 0.1f});
    // Long enough for the range to shrink from 6 m and settle.
    Seconds(1.5f);
    EXPECT_NEAR(gun->LinkedRange(), c.range, 0.05f) << "wall at " << c.wall;
}

// A wall at 2 m is nearer than the usual 3 m and shortens the range to 2. One at 0.8 m is within a
// metre and is ignored, and one at 10 m is behind the hold point, so both leave 3.
INSTANTIATE_TEST_SUITE_P(Cases, GraviGunObstacle,
                         ::testing::Values(ObstacleCase{2, 2}, ObstacleCase{0.8f, 3}, ObstacleCase{10, 3}));

// ---- a bot held by one limb ----

const char* kBot = R"({"name": "bot", "objects": [
  {"id": "bot", "name": "Bot", "components": [{"type": "BotRagdoll"}], "children": [
    {"id": "far", "name": "FarLimb", "position": [0, 1, 8], "scale": [0.4, 0.4, 0.4], "components": [
      {"type": "MeshRenderer"}, {"type": "Rigidbody", "mass": 5}, {"type": "BoxCollider"},
      {"type": "BotRagdollPart", "_rigidbody": {"ref": "far", "component": "Rigidbody"}, "_collider": {"ref": "far", "component": "BoxCollider"}}]},
    {"id": "near", "name": "NearLimb", "position": [0, 1, 3], "scale": [0.4, 0.4, 0.4], "components": [
      {"type": "MeshRenderer"}, {"type": "Rigidbody", "mass": 5}, {"type": "BoxCollider"},
      {"type": "BotRagdollPart", "_rigidbody": {"ref": "near", "component": "Rigidbody"}, "_collider": {"ref": "near", "component": "BoxCollider"}}]},
    {"name": "Hat", "position": [0, 2, 8], "components": [{"type": "MeshRenderer"}]}
  ]}]})";

TEST_F(GrabGunTest, ABotHeldByOneLimbIsGrabbedOutlinedWholeAndItsOtherLimbsAreNoObstacle) {
    tw.LoadSceneText(kBot);
    tw.Step(2);  // the ragdoll finds its limbs
    eng::GameObject* bot = tw.FindInScene("Bot");
    auto* ragdoll = bot->GetComponent<BotRagdoll>();
    ASSERT_TRUE(ragdoll->IsInitialized());
    // Keeps every event in order, so a repeated grab or release would show up as an extra entry.
    std::vector<bool> grabs;
    ragdoll->OnGrabbed.Add(this, [&](bool f) { grabs.push_back(f); });
    auto* gun = MakeGun<GraviGun>();
    eng::Rigidbody* far = tw.FindInScene("FarLimb")->GetComponent<eng::Rigidbody>();
    // The far limb is linked, so the near one stands right on the line between the muzzle and the
    // body.
    gun->CreateLink(far, far->Position());
    ASSERT_EQ(grabs, std::vector<bool>{true});
    EXPECT_EQ(outline->renderers.size(), 3u) << "both limbs and the hat";
    // The near limb sits between the muzzle and the hold point: it must not shorten the range.
    Seconds(0.3f);
    // The near limb's front face is at 2.8 m, half its 0.4 m size before 3. Taken as an obstacle,
    // it would have pulled the range down there.
    EXPECT_GT(gun->LinkedRange(), 3.0f);
    gun->Unlink(false);
    EXPECT_EQ(grabs, (std::vector<bool>{true, false}));
    EXPECT_FALSE(far->IsKinematic()) << "a limb falls with its bot";
    EXPECT_TRUE(outline->renderers.empty());
    // The ragdoll outlives this function, and the handler refers to a local vector, so it has to
    // be taken off before the vector is gone.
    ragdoll->OnGrabbed.Remove(this);
}

// ---- the gravity gun's throw, drop and layers ----

TEST_F(GrabGunTest, GraviGunKeepsTheBodyAfterTheFirstReleaseAndThrowsItOnTheSecond) {
    auto* gun = MakeGun<GraviGun>();
    // Sets the speed of the throw, which the last check adds along the aim.
    gun->_forceLimit = 20;
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 6}, 10, false);
    gun->HitStart();
    Seconds(0.05f);
    ASSERT_TRUE(gun->IsHolding());
    EXPECT_EQ(LogCount("Hit to Crate"), 1);
    // This release belongs to the press that caught the crate, so the gun goes on holding without
    // the button.
    gun->HitEnd();
    Seconds(1);
    ASSERT_TRUE(gun->IsHolding()) << "the first release keeps it";
    EXPECT_NEAR(gun->LinkedRange(), 3, 0.05f) << "pulled to 3 m ahead";
    EXPECT_NEAR(rb->Position().z, 3, 0.1f);
    // The second press arms the throw; the crate leaves at the release that follows.
    gun->HitStart();
    EXPECT_TRUE(gun->_isReadyToThrow);
    const Vector3 carried = gun->CarriedVelocity();
    gun->HitEnd();
    EXPECT_FALSE(gun->IsHolding());
    // The full 20 is added to the carried velocity along +Z. The mass of 10 does not divide it, so
    // the limit acts as a change of speed and not as a force.
    EXPECT_NEAR(eng::Distance(rb->Velocity(), carried + Vector3{0, 0, 20}), 0, 1e-3f);
}

TEST_F(GrabGunTest, AnAimToggleDropsTheGraviGunsBodyWithoutTheThrow) {
    auto* gun = MakeGun<GraviGun>();
    // The crate starts at the 3 m hold distance, so pulling it in adds little speed of its own.
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 3}, 10, false);
    gun->CreateLink(rb, rb->Position());
    Seconds(0.5f);
    gun->HitStart();  // armed, then the aim toggles before the release
    gun->HitIterrupt();
    EXPECT_FALSE(gun->IsHolding());
    // The bound leaves room for a little carried speed, since an interrupt takes away the throw
    // and not the movement.
    EXPECT_LT(eng::Magnitude(rb->Velocity()), 1.0f);
}

TEST_F(GrabGunTest, EveryColliderGetsItsOwnLayerBackAfterTheHold) {
    auto* gun = MakeGun<GraviGun>();
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 4}, 10, false);
    rb->gameObject().SetLayer(5);
    // The handle has a collider but no body, so it belongs to the crate and must change layer with
    // it.
    eng::GameObject* handle = Box("Handle", {0, 1.5f, 4}, {0.2f, 0.2f, 0.2f}, false);
    handle->transform().SetParent(&rb->transform(), true);
    // Two different layers are used because putting the crate's layer back on everything would
    // otherwise go unnoticed.
    handle->SetLayer(7);
    gun->CreateLink(rb, rb->Position());
    // While held, both colliders are on layer 1 whatever layer they had.
    EXPECT_EQ(rb->gameObject().Layer(), 1);
    EXPECT_EQ(handle->Layer(), 1);
    gun->Unlink(false);
    EXPECT_EQ(rb->gameObject().Layer(), 5);
    EXPECT_EQ(handle->Layer(), 7);
}

TEST_F(GrabGunTest, OnlyTheGraviGunSetsAReleasedExplosiveOff) {
    for (int kind = 0; kind < 2; ++kind) {
        AbstractGrabGun* gun = kind == 0 ? static_cast<AbstractGrabGun*>(MakeGun<ToolGun>("Tool"))
                                         : static_cast<AbstractGrabGun*>(MakeGun<GraviGun>("Gravi"));
        eng::Rigidbody* rb = Prop(kind == 0 ? "BarrelA" : "BarrelB", {0, 1, 4}, 10, false);
        auto* bomb = rb->gameObject().AddComponent<Explosible>();
        // The delay is the value that shows the difference: the gravity gun's release sets it to
        // 0, the tool gun's leaves it at 3. No step runs between the link and the release, so no
        // countdown can alter it.
        bomb->_delay = 3;
        gun->CreateLink(rb, rb->Position());
        gun->HitIterrupt();
        EXPECT_FLOAT_EQ(bomb->_delay, kind == 0 ? 3.0f : 0.0f);
        eng::Destroy(&gun->gameObject());
        eng::Destroy(&rb->gameObject());
        tw.Step();
    }
}

// ---- guards ----

TEST_F(GrabGunTest, TwoGunsNeverHoldOneBodySoTheReleaseCannotFreezeIt) {
    auto* right = MakeGun<ToolGun>("Right", {0, 1, 0});
    // A centimetre to the side is enough to tell the guns apart, while both rays still hit the
    // same crate.
    auto* left = MakeGun<ToolGun>("Left", {0.01f, 1, 0});
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 5}, 10, false);
    right->HitStart();
    left->HitStart();
    Seconds(0.1f);
    // Unequal flags mean one gun holds and the other does not; which of them wins is left open.
    EXPECT_TRUE(right->IsHolding() != left->IsHolding()) << "exactly one gun holds it";
    right->HitEnd();
    left->HitEnd();
    // A second gun linking to the held crate would save its kinematic state as the crate's own and
    // put that back when it let go.
    EXPECT_FALSE(rb->IsKinematic()) << "the release of the twin must not freeze it again";
    // Let go, the body is free for either gun again.
    left->HitStart();
    // Shows that the mark of being held is cleared at the release and does not shut the crate off
    // for good.
    Seconds(0.1f);
    EXPECT_TRUE(left->IsHolding());
    left->HitEnd();
}

TEST_F(GrabGunTest, TheHoldersOwnBodyIsNeverCaughtEvenWithACarelessMask) {
    eng::GameObject* owner = tw.Create("Owner");
    auto* slot = owner->AddComponent<WeaponController>();  // no holder: it only names the owner here
    // The limb is nearer than the crate and the mask covers every layer, so just the ownership
    // check can make the search pass over it.
    eng::Rigidbody* own = Prop("OwnLimb", {0, 1, 3});
    own->transform().SetParent(&owner->transform(), true);
    Prop("Crate", {0, 1, 6});
    auto* gun = MakeGun<ToolGun>();
    // The gun learns its owner here, so this has to come before the search.
    gun->Setup(slot);
    gun->HitStart();
    Seconds(0.1f);
    ASSERT_TRUE(gun->IsHolding());
    EXPECT_EQ(gun->LinkedBody()->gameObject().Name(), "Crate");
    gun->HitEnd();
}

TEST_F(GrabGunTest, ABodyDestroyedInTheGripEndsTheHold) {
    for (int kind = 0; kind < 2; ++kind) {
        AbstractGrabGun* gun = kind == 0 ? static_cast<AbstractGrabGun*>(MakeGun<ToolGun>("Tool"))
                                         : static_cast<AbstractGrabGun*>(MakeGun<GraviGun>("Gravi"));
        eng::Rigidbody* rb = Prop("Doomed", {0, 1, 4}, 10, false);
        gun->CreateLink(rb, rb->Position());
        Seconds(0.1f);
        // The body goes while the link still refers to it. The steps after this must notice the
        // loss and drop the link without touching the body.
        eng::Destroy(&rb->gameObject());
        Seconds(0.1f);
        EXPECT_FALSE(gun->IsHolding());
        // The outline has to be emptied on this path too, although the renderer it listed went
        // with the crate.
        EXPECT_TRUE(outline->renderers.empty());
        eng::Rigidbody* next = Prop("Next", {0, 1, 4}, 10, false);
        // A new search must work from a clean state, so nothing of the lost hold may still block
        // it.
        gun->HitStart();
        Seconds(0.1f);
        EXPECT_TRUE(gun->IsHolding()) << "the gun works on";
        gun->HitIterrupt();
        eng::Destroy(&gun->gameObject());
        eng::Destroy(&next->gameObject());
        tw.Step();
    }
}

TEST_F(GrabGunTest, AGunSwitchedOffLetsGoOfItsBody) {
    auto* gun = MakeGun<ToolGun>();
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 4}, 10, false);
    gun->CreateLink(rb, rb->Position());
    // The gun is destroyed without HitEnd or HitIterrupt, so the release has to come from its own
    // shutdown. Otherwise the crate would stay kinematic and hang in the air.
    eng::Destroy(&gun->gameObject());
    tw.Step();
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_TRUE(rb->UseGravity());
    EXPECT_TRUE(outline->renderers.empty());
}

// ---- the beam and the short link ----

TEST_F(GrabGunTest, TheBeamFollowsItsTableIdleSearchingAndHolding) {
    auto* gun = MakeGun<ToolGun>();
    eng::LineRenderer* line = gun->_lineRenderer.Get();
    const Vector3 m = gun->transform().Position();
    // Point 0 is left out of the checks below, which follow points 1 to 5.
    ASSERT_EQ(line->PositionCount(), 6);
    EXPECT_FLOAT_EQ(line->widthMultiplier, AbstractGrabGun::kIdleWidth);
    EXPECT_FLOAT_EQ(gun->_defaultWidth, 0.6f);
    // When idle, the points are folded together at the muzzle.
    for (int i = 1; i < 6; ++i) EXPECT_NEAR(eng::Distance(line->positions[i], m), 0, 1e-4f) << "idle " << i;
    gun->HitStart();
    tw.Step();
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.6f);
    // With nothing caught, the beam runs out to 100 m, and points 1 to 5 all lie at that far end.
    for (int i = 1; i < 6; ++i) EXPECT_NEAR(line->positions[i].z, 100, 1e-3f) << "searching " << i;
    gun->HitEnd();
    eng::Rigidbody* rb = Prop("Crate", {0, 1, 6}, 10, true);
    gun->CreateLink(rb, rb->Position());
    // The link is made without a press of the trigger, so the test sets the flag itself to have
    // the holding beam drawn.
    gun->_linkSearch = true;
    tw.Step();
    EXPECT_NEAR(eng::Distance(line->positions[5], rb->Position()), 0, 1e-3f);
    EXPECT_NEAR(eng::Distance(line->positions[1], m), 0, 1e-4f);
    const float r = gun->LinkedRange();
    // Point 4 lies 0.6 of the way from the middle of the aim line to the body. With a range of 6
    // and the crate at z = 6, the middle is at 3 and the point at 3 + 3 * 0.6 = 4.8.
    const Vector3 expect4 = (m + Vector3{0, 0, r * 0.5f}) + (rb->Position() - (m + Vector3{0, 0, r * 0.5f})) * 0.6f;
    EXPECT_NEAR(eng::Distance(line->positions[4], expect4), 0, 1e-3f);
    gun->HitEnd();
}

TEST_F(GrabGunTest, EveryBuiltObjectGetsTheToolGunsShortLinkForThirtyFrames) {
    auto* tool = MakeGun<ToolGun>("Tool");
    auto* gravi = MakeGun<GraviGun>("Gravi");
    eng::GameObject* built = tw.Create("Built");
    built->transform().SetPosition({2, 0, 5});
    // The event is static and reaches its listeners during this call, so the link is checked
    // before a single frame has passed.
    BuildingCreator::OnBuild.Raise(&built->transform());
    EXPECT_TRUE(tool->IsShortLinkRunning());
    EXPECT_TRUE(tool->Effects[0]->IsPlaying());
    EXPECT_FALSE(gravi->Effects[0]->IsPlaying()) << "the gravity gun does not follow build mode";
    // The checks stand on both sides of the limit: after 29 frames the link still runs, and after
    // 31 it has ended.
    tw.Step(29);
    EXPECT_TRUE(tool->IsShortLinkRunning());
    EXPECT_NEAR(eng::Distance(tool->_lineRenderer->positions[5], {2, 0, 5}), 0, 1e-3f) << "the short beam is shown";
    tw.Step(2);
    EXPECT_FALSE(tool->IsShortLinkRunning());
    EXPECT_FALSE(tool->Effects[0]->IsPlaying());
    // Switched off, the gun no longer follows.
    tool->SetEnabled(false);
    BuildingCreator::OnBuild.Raise(&built->transform());
    EXPECT_FALSE(tool->IsShortLinkRunning());
}

}  // namespace
