#pragma once
// Plays the game headless as a person would: the game's modules, the shipped GameScene (edited
// first when a check needs ledges or a different start), device events fed to the input step,
// exact 60 Hz frames. It reads only what a player could see: where the body is and how fast it
// goes, its hit points, whether the ragdoll is down, the camera's turn, the log.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/input/Devices.h"
#include "engine/puppet/BalanceBehaviour.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/core/damage/Health.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/CustomCharacterAnimation.h"
#include "tests/support/TestWorld.h"

namespace eng {
class PanTiltLook;
}

namespace play {

constexpr float kFrame = 1.0f / 60.0f;

// Scene edits, applied to the GameScene JSON before it loads.
using SceneEdit = std::function<void(eng::Json& scene)>;
// A static block (drawn, solid) whose top face is centred on `topCenter`.
void AddBlock(eng::Json& scene, const std::string& name, eng::Vector3 topCenter, eng::Vector3 size);
// The player starts standing at `feet`.
void PlacePlayer(eng::Json& scene, eng::Vector3 feet);
// The bot autospawner starts switched off in every session, so a check meets the yard's own five
// bots and no more; a check of the population switches it back on with this edit.
void StartPopulation(eng::Json& scene);
// The east yard's followers and shock bots left out: followers walk up to the player and fire at
// what it hits, which a check of something else must not meet.
void WithoutEastYard(eng::Json& scene);

class PlaySession {
public:
    explicit PlaySession(const SceneEdit& edit = {});
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Time, in whole frames; `each` runs after every frame.
    void Frames(int n, const std::function<void()>& each = {});
    void Seconds(float s, const std::function<void()>& each = {});
    // Frames until `done` holds or `limit` seconds pass; true when it held.
    bool Until(const std::function<bool()>& done, float limit);

    // Devices
    void Hold(eng::input::Key k) { eng::input::PressKey(k, true); }
    void Release(eng::input::Key k) { eng::input::PressKey(k, false); }
    void Tap(eng::input::Key k, int frames = 2);
    // Turns the camera as on the desktop: right button held, the mouse moved by `pixels` spread
    // over `frames` frames, button released.
    void DragCamera(eng::Vector2 pixels, int frames = 20);

    // What the player sees
    eng::Vector3 Position() const;       // the body (its feet's hover point)
    eng::Vector3 Velocity() const;
    eng::Vector3 HipsPosition() const;   // the ragdoll's hips
    int Hp() const { return health->HP; }
    bool Dead() const { return health->IsDead; }
    bool Down() const { return !balance->IsStanding(); }
    float CameraYaw() const;             // degrees
    eng::Vector3 CameraForward() const;  // flattened, unit
    int LogCount(const std::string& line) const;
    template <class S>
    bool In() const {
        return anim->BodyStateMachine.IsInState<S>();
    }

    testing_support::TestWorld& world() { return *_world; }

    CharacterPuppet* mover = nullptr;
    Health* health = nullptr;
    eng::RagdollPuppet* puppet = nullptr;
    eng::BalanceBehaviour* balance = nullptr;
    CustomCharacterAnimation* anim = nullptr;
    eng::PanTiltLook* look = nullptr;

private:
    std::unique_ptr<testing_support::TestWorld> _world;
};

// Horizontal distance per second the body covers over the next `seconds` of play.
float MeasureGroundSpeed(PlaySession& s, float seconds);

}  // namespace play
