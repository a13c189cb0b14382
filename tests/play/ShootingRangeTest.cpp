// The game scene's shooting range, played as a person would: stand 7 m in front of a crate, tilt
// the camera onto it, hold Hit (left Ctrl) with the rifle equipped in the player's weapon slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/camera/FollowFraming.h"
#include "engine/ik/AimSolver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/LineRenderer.h"
#include "game/arsenal/DecalCast.h"
#include "game/arsenal/HitscanWeapon.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/camera/ViewToggler.h"
#include "game/player/WeaponAnimationSystem.h"
#include "game/player/WeaponController.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

constexpr float kCameraTilt = 24;  // pixels of upward drag that put the view on a crate 7 m off

// One play session with the rifle in hand and the view tilted onto the target. `s` is declared
// first and built in the initializer list, so the scene is loaded before the constructor's body
// looks up the player. The destructor's body runs before `s` is torn down.
struct Range {
    explicit Range(Vector3 feet) : s([feet](eng::Json& j) { play::PlacePlayer(j, feet); }) {
        eng::GameObject* player = s.world().FindInScene("Player");
        slot = player->GetComponent<WeaponController>();
        aim = player->GetComponent<WeaponAnimationSystem>();
        // The player starts with the tool gun; the range is played with the rifle.
        slot->CreateAndChangeWeapon(s.world().world().LoadTemplate("templates/Rifle.json"), false);
        s.Frames(2);
        // The flag is static and outlives a session, so it is cleared here and again in the
        // destructor; a frozen state left by one test would otherwise reach the next.
        GlobalFreezer::IsFreezed = false;
        s.DragCamera({0, kCameraTilt});
    }
    ~Range() { GlobalFreezer::IsFreezed = false; }
    // The range's own crate (the props have crates of the same name): the first child.
    eng::GameObject* RangeCrate() {
        // Goes through the range's own child list, because a search by name could return one of
        // the props' crates.
        return &s.world().FindInScene("ShootingRange")->transform().GetChild(0)->gameObject();
    }
    // Holds Hit for `seconds`; returns the game time of every new "Hit to <target>" line.
    std::vector<double> HoldHit(float seconds, const std::string& target) {
        std::vector<double> times;
        const std::string line = "Hit to " + target;
        // Lines already in the log form the baseline, so only hits from this hold are returned.
        int seen = s.LogCount(line);
        s.Hold(Key::LeftCtrl);
        s.Seconds(seconds, [&] {
            // Catches up with the log after each step. If `seen` is 3 and the count is now 5, two
            // entries with the same game time are added and `seen` becomes 5.
            for (int n = s.LogCount(line); seen < n; ++seen) times.push_back(eng::Time::GameTime());
        });
        s.Release(Key::LeftCtrl);
        // Lets the release take effect before the caller looks at the results. A hit logged during
        // these two frames is not in the returned list.
        s.Frames(2);
        return times;
    }
    play::PlaySession s;
    WeaponController* slot = nullptr;
    WeaponAnimationSystem* aim = nullptr;
};

Health* CrateHealth(eng::GameObject* crate) { return crate->GetComponent<Health>(); }

TEST(PlayShootingRange, HoldingHitOnACrateHitsItOncePerShotDelayAfterTheAimDelay) {
    Range r({-12, 0, 3});
    auto* rifle = dynamic_cast<HitscanWeapon*>(r.slot->Weapon.Get());
    ASSERT_NE(rifle, nullptr) << "the slot holds the rifle";
    eng::GameObject* crate = r.RangeCrate();
    Health* hp = CrateHealth(crate);
    const int hp0 = hp->HP;
    const Vector3 at0 = crate->transform().Position();
    // Read before HoldHit presses the key, so the first hit's delay is measured from the press.
    const double pressed = eng::Time::GameTime();

    const std::vector<double> hits = r.HoldHit(2, "Crate");
    ASSERT_GE(hits.size(), 4u) << "the rifle should keep hitting the crate in front of it";
    EXPECT_GE(hits.front() - pressed, 0.5 - 1e-3) << "the first press only raises the gun";
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i] - hits[i - 1], rifle->_shotDelay - 1e-3) << i;
    // Of the 2 s held, the first 0.5 s goes on raising the gun, which leaves 1.5 s of firing. With
    // a shot delay of 0.25 s, say, that allows 1.5 / 0.25 = 6 intervals and so at most 7 hits, the
    // extra one being the shot that opens the first interval.
    EXPECT_LE(hits.size(), static_cast<size_t>(1.5f / rifle->_shotDelay) + 1);
    EXPECT_EQ(hp->HP, hp0 - rifle->_damage * static_cast<int>(hits.size()));
    const Vector3 at1 = crate->transform().Position();
    EXPECT_GT(at1.z - at0.z, 0.1f) << "the shots push the crate away from the shooter";
}

TEST(PlayShootingRange, AWeakPointTakesHalfAsMuchAgain) {
    Range r({-9.5f, 0, 3});
    // Reached from the weak point up to its parent, so the health read below belongs to the crate
    // that carries it.
    eng::GameObject* crate = &r.s.world().FindInScene("WeakPoint")->transform().Parent()->gameObject();
    Health* hp = CrateHealth(crate);
    const int hp0 = hp->HP;
    const size_t weak = r.HoldHit(1.5f, "WeakPoint").size();
    // Shots may also land on the crate beside its weak point. Those are logged under the crate's
    // name and have to be included in the expected loss.
    const int plain = r.s.LogCount("Hit to Crate");
    ASSERT_GE(weak, 1u);
    const int damage = r.slot->Weapon->GetComponent<HitscanWeapon>()->_damage;
    // The multiplication comes before the division, so the half is not lost early. With 10 damage,
    // 3 weak hits and 1 plain one give 3 * 10 * 3 / 2 + 10 = 55.
    EXPECT_EQ(hp0 - hp->HP, static_cast<int>(weak) * damage * 3 / 2 + plain * damage);
}

TEST(PlayShootingRange, BulletHolesStayOnTheWallAndNeverOnACrate) {
    Range onCrate({-12, 0, 3});
    eng::GameObject* hole = onCrate.slot->Weapon->GetComponent<DecalCast>()->DecalPrefab.Get();
    ASSERT_NE(hole, nullptr);
    ASSERT_GE(onCrate.HoldHit(1, "Crate").size(), 2u);
    // A stray shot into the wall would leave a mark of its own, so the zero count below says
    // something about the crate only if the wall was never hit.
    EXPECT_EQ(onCrate.s.LogCount("Hit to Wall"), 0);
    EXPECT_EQ(eng::DecalProjector::LiveCount(hole), 0) << "a moving crate keeps no marks";
}

TEST(PlayShootingRange, BulletHolesMarkTheStaticWall) {
    Range r({-7, 0, 3});
    eng::GameObject* hole = r.slot->Weapon->GetComponent<DecalCast>()->DecalPrefab.Get();
    const size_t hits = r.HoldHit(1.5f, "Wall").size();
    ASSERT_GE(hits, 2u);
    // One mark per hit. The equality needs all the marks to be still alive, and no others made
    // from the same prefab.
    EXPECT_EQ(eng::DecalProjector::LiveCount(hole), static_cast<int>(hits));
}

TEST(PlayShootingRange, TwoTimeGunPressesFreezeAndUnfreezeTheProps) {
    Range r({-12, 0, 3});
    // Replaces the rifle that Range put in the slot.
    r.slot->CreateAndChangeWeapon(eng::World::Get().LoadTemplate("templates/TimeGun.json"), false);
    r.s.Frames(2);
    auto* crate = r.RangeCrate()->GetComponent<eng::Rigidbody>();
    ASSERT_FALSE(crate->IsKinematic());
    r.s.Tap(Key::LeftCtrl);
    r.s.Seconds(0.6f);  // the first press raises the gun, the shot follows
    EXPECT_TRUE(GlobalFreezer::IsFreezed);
    EXPECT_TRUE(crate->IsKinematic());
    // The gun is still raised from the first press, so this shot needs only two frames where the
    // first was given 0.6 s.
    r.s.Tap(Key::LeftCtrl);
    r.s.Frames(2);
    EXPECT_FALSE(GlobalFreezer::IsFreezed);
    EXPECT_FALSE(crate->IsKinematic());
}

TEST(PlayShootingRange, AimModeRaisesTheArmWithinItsBlendTimeAndZoomsTheCamera) {
    Range r({-12, 0, 3});
    eng::Transform* upper = r.aim->_rightIkAim->bones[0].Get();
    eng::Transform* elbow = r.aim->_rightIkAim->bones[1].Get();
    ASSERT_TRUE(upper && elbow);
    float drop = 0;  // how far the upper arm points down in the final (drawn) pose: 1 hanging
    // Sampled from the written pose, after the arm's IK has had its say. The value is the downward
    // part of the unit vector from upper arm to elbow: 1 straight down, 0 level, 0.5 at 30 degrees
    // below level.
    r.s.puppet->OnPoseWritten.Add(&drop, [&] { drop = -eng::Normalized(elbow->Position() - upper->Position()).y; });
    auto* line = r.s.world().FindInScene("AimLine")->GetComponent<eng::LineRenderer>();
    auto* framing = r.s.world().FindInScene("FollowCamera")->GetComponent<eng::FollowFraming>();
    auto* zoom = r.s.world().FindInScene("FollowCamera")->GetComponent<ViewToggler>();
    // `drop` is 0 until the handler has run, so frames must pass before it is copied as the
    // hanging value.
    r.s.Frames(2);
    const float hanging = drop;
    const float far = framing->CameraDistance;
    EXPECT_EQ(line->PositionCount(), 0);

    r.s.Tap(Key::LeftShift);
    // Exactly the blend time and no more, so the weight has to reach 1 within it; the way back is
    // held to the same limit.
    r.s.Seconds(WeaponAnimationSystem::kAimBlendTime);
    EXPECT_TRUE(r.aim->IsAimOn);
    EXPECT_FLOAT_EQ(r.aim->_rightIkAim->positionWeight, 1);
    EXPECT_GT(hanging, 0.9f) << "the arm hangs before aiming";
    EXPECT_LT(drop, hanging - 0.1f) << "the weapon arm comes up";
    AbstractWeapon* gun = r.slot->Weapon.Get();
    const Vector3 target = r.s.world().FindInScene("AimTarget")->transform().Position();
    EXPECT_LT(eng::Angle(gun->AimForward(), target - gun->AimPosition()), 5.0f) << "the muzzle points at the aim";
    EXPECT_FLOAT_EQ(framing->CameraDistance, zoom->_zoomedDistance);
    EXPECT_GT(line->PositionCount(), 1) << "the aim line shows while aiming";

    // The same key toggles aiming off, and each value must return to what it was before the first
    // tap.
    r.s.Tap(Key::LeftShift);
    r.s.Seconds(WeaponAnimationSystem::kAimBlendTime);
    EXPECT_FALSE(r.aim->IsAimOn);
    EXPECT_FLOAT_EQ(r.aim->_rightIkAim->positionWeight, 0);
    EXPECT_NEAR(drop, hanging, 0.05f);
    EXPECT_FLOAT_EQ(framing->CameraDistance, far);
    EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace
