#include "game/GameModules.h"

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/ik/IkModule.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/pool/PoolModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"

void InstallGameModules(eng::Engine& engine, bool soundDevice) {
    // Input first: the UI routes pointers from the input step.
    engine.AddModule<eng::input::InputModule>();
    // Physics before navigation: the mesh is baked from the colliders when a scene loads.
    engine.AddModule<eng::PhysicsModule>();
    engine.AddModule<eng::NavigationModule>();
    // Mixers evaluate and gather root motion before the IK and the puppet.
    engine.AddModule<eng::AnimationModule>();
    // IK after the animation step, then the puppet writes its pose (its notification drives the game's IK).
    engine.AddModule<eng::IkModule>();
    engine.AddModule<eng::PuppetModule>();
    eng::ui::RegisterUiComponents();
    engine.AddModule<eng::ui::UiModule>();
    // Rendering draws only once a window or an off-screen context attaches GL.
    engine.AddModule<eng::RenderModule>();
    // Virtual cameras drive the main camera after the late steps, before the frame is drawn.
    engine.AddModule<eng::CameraModule>();
    engine.AddModule<eng::AudioModule>(soundDevice);
    // Tweens run after the per-frame steps; pooled items' delayed returns at the frame's start.
    engine.AddModule<eng::TweenModule>();
    engine.AddModule<eng::PoolModule>();
    engine.AddModule<eng::FeedbackModule>();
}
