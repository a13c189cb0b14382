/*
 * Builds a playable game scene in a test world and drives it frame by frame with simulated device
 * input. The constructor clears process-wide state, creates the world, installs the modules, edits
 * the scene JSON before loading it, and caches the player's components, which the reading methods
 * then use without checks. Time passes only in single steps of kFrame, and the waiting and input
 * helpers are built on those steps. The destructor clears the same shared state again, so sessions
 * must follow one another and never overlap.
 */
#include "tests/play/PlaySession.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/camera/PanTiltLook.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/ik/IkModule.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/PoolModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "game/bots/BotAutospawner.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotLimiter.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/input/GameControls.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/GameModules.h"

namespace play {

namespace {

// The comma expression runs both registrations during static initialisation, before a test body
// builds a world. The bool is there only to give them an initialiser to run in.
bool g_registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                     testing_support::AddRegistrar(&eng::ui::RegisterUiComponents), true);

// These statics outlive a world. Without the reset, the next session would start with the last
// one's player pointer, bot count or frozen flag.
void ClearStatics() {
    InputProvider::ResetForTests();
    eng::input::InputSystem::Reset();
    UserControlThirdPerson::Player = nullptr;
    UserControlThirdPerson::_gameControls = nullptr;
    CharacterThirdPerson::JumpEnergyUpdate.Clear();
    BotLimiter::Clear();
    BotAutospawner::ResetStatics();
    BotBehaviour::TotalCount = 0;
    GlobalFreezer::IsFreezed = false;
}

eng::Json Vec(eng::Vector3 v) { return eng::Json::array({v.x, v.y, v.z}); }

}  // namespace

void AddBlock(eng::Json& scene, const std::string& name, eng::Vector3 topCenter, eng::Vector3 size) {
    // Half the height is taken off because the position is the block's centre: a top at y 2 with a
    // height of 4 puts the centre at y 0.
    const eng::Vector3 center{topCenter.x, topCenter.y - size.y * 0.5f, topCenter.z};
    scene["objects"].push_back({{"name", name},
                                {"position", Vec(center)},
                                {"scale", Vec(size)},
                                {"components",
                                 eng::Json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}, {"color", {0.5, 0.5, 0.55, 1}}},
                                                   {{"type", "BoxCollider"}}})}});
}

namespace {
// Looks at top-level objects only and changes the JSON, so it has to run before the scene loads.
// Without a matching object or component it leaves the scene as it was.
void SetPopulation(eng::Json& scene, bool on) {
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "botPopulation")
            for (eng::Json& c : o["components"])
                if (c.value("type", "") == "BotAutospawner") c["enabled"] = on;
}
}  // namespace

void StartPopulation(eng::Json& scene) { SetPopulation(scene, true); }

void WithoutEastYard(eng::Json& scene) {
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "eastYard") o["active"] = false;
}

void PlacePlayer(eng::Json& scene, eng::Vector3 feet) {
    for (eng::Json& o : scene["objects"])
        if (o.value("id", "") == "player") o["position"] = Vec(feet);
}

PlaySession::PlaySession(const SceneEdit& edit) {
    ClearStatics();
    _world = std::make_unique<testing_support::TestWorld>();
    eng::Engine& e = _world->engine();
    InstallGameModules(e, false);  // as the game installs them

    std::string text;
    if (!eng::Paths::ReadFile(eng::Paths::AssetPath("scenes/GameScene.json"), text))
        throw std::runtime_error("GameScene.json is missing");
    eng::Json scene = eng::Json::parse(text);
    // Switched off before the caller's edit runs, so that StartPopulation, used as that edit or
    // inside it, has the last word.
    SetPopulation(scene, false);
    if (edit) edit(scene);
    eng::Scene* loaded = _world->LoadSceneText(scene.dump(), "GameScene.json");
    // As a scene load in the game announces it (the navigation mesh bakes on it).
    _world->world().OnSceneLoaded.Raise(*loaded);

    eng::GameObject* player = _world->FindInScene("Player");
    if (!player) throw std::runtime_error("GameScene has no Player");
    mover = player->GetComponentInChildren<CharacterPuppet>(true);
    health = player->GetComponent<Health>();
    puppet = player->GetComponentInChildren<eng::RagdollPuppet>(true);
    balance = player->GetComponentInChildren<eng::BalanceBehaviour>(true);
    anim = player->GetComponentInChildren<CustomCharacterAnimation>(true);
    if (eng::GameObject* cam = _world->FindInScene("FollowCamera")) look = cam->GetComponent<eng::PanTiltLook>();
    // Checked once here so that a changed scene fails with a clear message; Position, Down,
    // CameraYaw and the others dereference these pointers directly.
    if (!mover || !health || !puppet || !balance || !anim || !look)
        throw std::runtime_error("GameScene's player or follow camera is incomplete");
    // Settle: the body drops onto its hover height and the ragdoll onto its pose.
    Seconds(0.5f);
}

PlaySession::~PlaySession() {
    // The world goes first, explicitly: as a member it would otherwise be destroyed after this
    // body, and whatever its teardown left in the statics would survive ClearStatics.
    _world.reset();
    ClearStatics();
}

void PlaySession::Frames(int n, const std::function<void()>& each) {
    for (int i = 0; i < n; ++i) {
        // One step at a time, so the callback sees the state after each frame and short-lived
        // states are not missed.
        _world->Step(1, kFrame);
        if (each) each();
    }
}

void PlaySession::Seconds(float s, const std::function<void()>& each) {
    // Rounded to the nearest frame, since a quotient just under a whole number would lose a frame
    // if truncated: 0.5 s is 30 frames. Less than half a frame gives none.
    Frames(static_cast<int>(std::lround(s / kFrame)), each);
}

bool PlaySession::Until(const std::function<bool()>& done, float limit) {
    const int frames = static_cast<int>(std::lround(limit / kFrame));
    for (int i = 0; i < frames; ++i) {
        // Asked before the step, so a condition that already holds costs no time. The last check
        // after the loop covers the final step: a limit of 2 s means 120 steps and up to 121
        // checks.
        if (done()) return true;
        _world->Step(1, kFrame);
    }
    return done();
}

void PlaySession::Tap(eng::input::Key k, int frames) {
    Hold(k);
    Frames(frames);
    // No frame follows the release, so the game meets it only in the next step the caller runs.
    Release(k);
}

void PlaySession::DragCamera(eng::Vector2 pixels, int frames) {
    eng::input::PressMouse(eng::input::MouseButton::Right, true);
    // The button is held for a frame before the mouse moves, so the whole movement falls within
    // the drag. With the frame after the release, a call takes `frames` + 2 frames.
    Frames(1);
    for (int i = 0; i < frames; ++i) {
        eng::input::MoveMouseBy(pixels / static_cast<float>(frames));
        Frames(1);
    }
    eng::input::PressMouse(eng::input::MouseButton::Right, false);
    Frames(1);
}

eng::Vector3 PlaySession::Position() const { return mover->R->Position(); }
eng::Vector3 PlaySession::Velocity() const { return mover->R->Velocity(); }

eng::Vector3 PlaySession::HipsPosition() const { return puppet->Muscles()[0].body->Position(); }

float PlaySession::CameraYaw() const { return look->HorizontalAxis.Value; }

eng::Vector3 PlaySession::CameraForward() const {
    eng::Camera* c = eng::Camera::main();
    // Without a main camera the world's forward axis stands in, so callers still get a unit
    // vector.
    if (!c) return {0, 0, 1};
    return eng::Normalized(eng::ProjectOnPlane(c->transform().Forward(), eng::Vec3Up));
}

int PlaySession::LogCount(const std::string& line) const {
    const auto& lines = eng::Log::Captured();
    // Compares whole lines; a captured line that merely contains the text is not counted.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Measures net displacement, not path length, so a curved walk reads slow and a walk out and back
// reads zero. Height is dropped: moving by (3, 1, 4) in 2 s gives 5 / 2 = 2.5. The session moves
// on by `seconds`.
float MeasureGroundSpeed(PlaySession& s, float seconds) {
    const eng::Vector3 a = s.Position();
    s.Seconds(seconds);
    const eng::Vector3 b = s.Position();
    const eng::Vector3 d{b.x - a.x, 0, b.z - a.z};
    return eng::Magnitude(d) / seconds;
}

}  // namespace play
