// The yard's turret, played as a person would: walk into its seat from behind, hold B on a target
// board with hit points set up 4.5 m ahead, leave with G.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/player/UserControlThirdPerson.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

struct Yard {
    // Three metres behind the seat, facing the turret.
    Yard()
        : s([](eng::Json& j) {
              play::PlacePlayer(j, {18, 0, -16.5});
              j["objects"].push_back(eng::Json::parse(R"({"name": "TargetBoard", "static": true,
                  "position": [18, 0.8, -8.5], "scale": [1.2, 1.6, 0.3], "components": [
                  {"type": "MeshRenderer", "mesh": "box"}, {"type": "BoxCollider"}, {"type": "Health", "HP": 2000}]})"));
          }) {
        eng::GameObject* t = s.world().FindInScene("Turret");
        turret = t->GetComponent<Turret>();
        ammo = t->GetComponent<TurretAmmo>();
        camera = s.world().FindInScene("TurretCamera")->GetComponent<eng::VirtualCamera>();
        board = s.world().FindInScene("TargetBoard")->GetComponent<Health>();
        s.Frames(2);
    }
    // Walks forward until the seat takes the player; false when it never does.
    bool WalkIn() {
        s.Hold(Key::W);
        const bool in = s.Until([&] { return turret->isActivated(); }, 5);
        s.Release(Key::W);
        return in;
    }
    play::PlaySession s;
    Turret* turret = nullptr;
    TurretAmmo* ammo = nullptr;
    eng::VirtualCamera* camera = nullptr;
    Health* board = nullptr;
};

TEST(PlayTurret, WalkingIntoTheSeatMansTheTurretAndFiringHitsTheBoardOncePerBullet) {
    Yard y;
    ASSERT_TRUE(y.WalkIn()) << "walking into the seat should man the turret";
    y.s.Seconds(1.2f);
    EXPECT_EQ(eng::VirtualCamera::Highest(), y.camera) << "the turret camera has the view";
    EXPECT_FALSE(UserControlThirdPerson::Player->Enabled()) << "the player's own input is off";
    EXPECT_FALSE(y.s.mover->Enabled());
    const Vector3 seat = y.s.world().FindInScene("Seat")->transform().Position();
    EXPECT_NEAR(y.s.mover->transform().Position().x, seat.x, 0.05f);
    EXPECT_NEAR(y.s.mover->transform().Position().z, seat.z, 0.05f);
    EXPECT_TRUE(y.s.mover->GetComponent<eng::Rigidbody>()->IsKinematic()) << "held on the seat";

    y.ammo->AddBullets(100);  // a pickup's worth, saved
    const int hp0 = y.board->HP;
    y.s.Hold(Key::B);
    y.s.Seconds(1);
    y.s.Release(Key::B);
    y.s.Frames(2);
    const int spent = 100 - y.ammo->Bullets();
    // One bullet per 0.05 s, at most one a 60 Hz frame (time past 0.05 s is dropped): every 3rd or 4th frame.
    EXPECT_GE(spent, 15);
    EXPECT_LE(spent, 20);
    // Each gun fires every other shot, slower than its own 0.08 s gate: every bullet is a 10-point hit.
    EXPECT_EQ(hp0 - y.board->HP, 10 * spent);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 100) << "shots are not saved one by one";

    y.s.Tap(Key::G);
    EXPECT_FALSE(y.turret->isActivated());
    y.s.Seconds(1.5f);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), y.ammo->Bullets()) << "leaving saves the count";
    EXPECT_NE(eng::VirtualCamera::Highest(), y.camera);
    EXPECT_TRUE(UserControlThirdPerson::Player->Enabled());
    EXPECT_TRUE(y.s.mover->Enabled());
    EXPECT_FALSE(y.s.mover->GetComponent<eng::Rigidbody>()->IsKinematic()) << "the body moves again";
    const Vector3 back = y.s.world().FindInScene("ReturnPlace")->transform().Position();
    EXPECT_LT(eng::Magnitude(y.s.Position() - back), 0.6f) << "put back at the return point";

    // Walking straight back in seats the player again once the seat has re-armed.
    ASSERT_TRUE(y.WalkIn());
}

}  // namespace
