#pragma once
// The game scene loaded headless for the game benches, and a rig stepping it at 60 Hz with
// handles on the player's parts so a bench can drive it and check, at the end, that it measured
// what it claims.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ik/IkModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/BalanceBehaviour.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "game/bots/BotAutospawner.h"
#include "game/bots/BotLimiter.h"
#include "game/player/CharacterThirdPerson.h"
#include "game/player/CustomCharacterAnimation.h"
#include "game/GameModules.h"

namespace bench_game {

constexpr float kFrame = 1.0f / 60.0f;

// A data folder of its own under the temp folder (so benches never share saves), no preferences
// or log file, the assets from GAME_ASSETS, the game's components and modules, the bot queue
// emptied of an earlier bench's bots, the autospawner switched off (it adds and retires bots on
// its own clock; a bench measures the crowd it sets up). `beforeLoad` runs just before GameScene
// loads.
inline std::unique_ptr<eng::Engine> StartGameScene(const std::string& dataFolder, uint64_t seed = 0,
                                                   const std::function<void()>& beforeLoad = {}) {
    eng::Log::SetEcho(false);
    eng::EngineOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / dataFolder).string();
    o.openPrefs = false;
    o.logFile = false;
    if (const char* assets = std::getenv("GAME_ASSETS")) o.assetsDir = assets;
    auto e = std::make_unique<eng::Engine>(o);
    RegisterGameComponents();
    InstallGameModules(*e, false);
    eng::Random::Seed(seed);
    BotLimiter::Clear();
    BotAutospawner::ResetStatics();
    if (beforeLoad) beforeLoad();
    e->world().LoadSceneNow("GameScene");
    std::vector<BotAutospawner*> spawners;
    e->world().FindObjectsOfType(spawners);
    for (BotAutospawner* s : spawners) s->SetEnabled(false);
    return e;
}

struct GameSceneRig {
    std::unique_ptr<eng::Engine> engine;
    CharacterThirdPerson* mover = nullptr;
    CustomCharacterAnimation* anim = nullptr;
    eng::BalanceBehaviour* balance = nullptr;
    eng::RagdollPuppet* puppet = nullptr;
    eng::Camera* camera = nullptr;
    eng::Vector3 start{0, 0, 0};  // the body's position after loading

    static constexpr const char* kDataFolder = "bench-player";
    static std::string DataDir() { return (std::filesystem::temp_directory_path() / kDataFolder).string(); }

    // 50 loose props beside the player's path make the physics more than the player alone.
    explicit GameSceneRig(int props = 50) {
        eng::input::ResetDevices();
        engine = StartGameScene(kDataFolder);
        eng::World& w = engine->world();
        for (int i = 0; i < props; ++i) {
            eng::GameObject* g = w.CreateObject("Prop");
            g->transform().SetPosition({(i % 10) * 1.5f - 7.0f, 1.0f + (i / 10) * 1.2f, 10.0f + (i / 10) * 1.5f});
            g->AddComponent<eng::Rigidbody>()->SetMass(5);
            g->AddComponent<eng::BoxCollider>();
        }
        mover = w.FindObjectOfType<CharacterThirdPerson>();
        anim = w.FindObjectOfType<CustomCharacterAnimation>();
        balance = w.FindObjectOfType<eng::BalanceBehaviour>();
        puppet = w.FindObjectOfType<eng::RagdollPuppet>();
        camera = w.FindObjectOfType<eng::Camera>();
        if (mover) start = BodyPosition();
    }
    ~GameSceneRig() {
        eng::input::ResetDevices();
        engine.reset();
    }

    bool Complete() const { return mover && anim && balance && puppet && camera; }
    void Frame() { engine->RunFrame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    eng::Vector3 BodyPosition() const { return mover->transform().Position(); }
    // On its feet, walking or standing on the ground, alive.
    bool OnFeet() const {
        return mover->animState.onGround && anim->BodyStateMachine.IsInState<OnGroundDirectional>() &&
               balance->IsStanding() && puppet->State() == eng::PuppetState::Alive;
    }
    // Over the 60 m ground, with a margin, and not fallen through or off it.
    bool OnTheGround() const {
        const eng::Vector3 p = BodyPosition();
        return std::fabs(p.x) < 27 && std::fabs(p.z) < 27 && p.y > -0.5f && p.y < 5;
    }
};

// Holds one of W, D, S, A at a time, each for `side` frames: a square walk around the start.
// Keys change only at the corners, so the input queue sees four events a lap.
inline void SquareWalkKeys(int64_t frame, int side) {
    using eng::input::Key;
    static constexpr Key kKeys[] = {Key::W, Key::D, Key::S, Key::A};
    if (frame % side != 0) return;
    const int64_t leg = (frame / side) % 4;
    for (int64_t i = 0; i < 4; ++i) eng::input::PressKey(kKeys[i], i == leg);
}

inline void ReleaseWalkKeys() {
    using eng::input::Key;
    for (Key k : {Key::W, Key::D, Key::S, Key::A, Key::Space}) eng::input::PressKey(k, false);
}

}  // namespace bench_game
