/*
 * Drives the puppet while it tumbles. OnInitiate leaves a Fall state in the body animation's
 * ExternalStates, and activation enters that state, unpins the muscles and raises their mapping
 * over one second. Meanwhile the physics step moves _fallBlend, which Fall reads, and decides when
 * the fall ends, and the step after each frame moves the target root under the ragdoll. The timer
 * and endTriggered are shared by activation, reactivation and the physics step.
 */
#include "game/player/CustomFallBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/player/CustomCharacterAnimation.h"

void CustomFallBehaviour::Describe(eng::Schema<CustomFallBehaviour>& s) {
    s.Field("_characterAnimation", &CustomFallBehaviour::_characterAnimation, "the body animation")
        .Field("_fallMixer", &CustomFallBehaviour::_fallMixer, "linear mixer: 0 writhing, 1 falling")
        .Field("raycastLayers", &CustomFallBehaviour::raycastLayers, "layer mask of the ground below the ragdoll")
        .Field("writheHeight", &CustomFallBehaviour::writheHeight, "above this height the fall pose shows")
        .Field("writheYVelocity", &CustomFallBehaviour::writheYVelocity, "rising faster than this shows the fall pose")
        .Field("blendSpeed", &CustomFallBehaviour::blendSpeed, "rate of the writhe/fall blend")
        .Field("blendMappingSpeed", &CustomFallBehaviour::blendMappingSpeed, "rate at which mapping comes back")
        .Field("canEnd", &CustomFallBehaviour::canEnd, "the fall may end by itself")
        .Field("minTime", &CustomFallBehaviour::minTime, "least time before the fall may end")
        .Field("maxEndVelocity", &CustomFallBehaviour::maxEndVelocity, "the ragdoll must be this slow to end")
        .Field("onEnd", &CustomFallBehaviour::onEnd, "what the puppet does when the fall ends");
}

// Has to come before CustomCharacterAnimation::OnStart, which copies ExternalStates into its state
// machine once.
void CustomFallBehaviour::OnInitiate() {
    eng::Log::Info("AddFall");
    SFall = std::make_shared<Fall>(*this);
    if (CustomCharacterAnimation* anim = _characterAnimation.Get()) anim->ExternalStates.push_back(SFall);
}

// Called from CustomCharacterAnimation::OnStart once its Mixer is set; any earlier, Fall::Prepare
// would return without a blend state.
void CustomFallBehaviour::Prepare() {
    if (SFall) SFall->Prepare();
    eng::Routines::Reserve(SmoothActivate());
}

void CustomFallBehaviour::OnActivate() {
    forceActive = true;
    // Ends the loop of an earlier activation, so that two of them don't raise the mapping weights
    // at double rate.
    StopAllRoutines();
    StartRoutine(SmoothActivate());
}

eng::Routine CustomFallBehaviour::SmoothActivate() {
    timer = 0;
    endTriggered = false;
    eng::Log::Info("SetFall");
    if (CustomCharacterAnimation* anim = _characterAnimation.Get()) anim->BodyStateMachine.SetState<Fall>();
    if (eng::RagdollPuppet* p = puppet.Get())
        for (eng::Muscle& m : p->Muscles()) {
            // The pins are dropped at once, and each body sets off with its muscle's mapped
            // velocities instead of those it had.
            m.pinWeightMlp = 0;
            if (eng::Rigidbody* b = m.body.Get()) {
                b->SetVelocity(m.mappedVelocity);
                b->SetAngularVelocity(m.mappedAngularVelocity);
            }
        }
    float elapsed = 0;
    // The mapping gains about blendMappingSpeed in total before the loop ends. From 0, a speed of
    // 1 reaches full mapping, while 0.5 stops near 0.5, and OnBehaviourAfterFrame waits for the
    // first muscle to reach 1.
    while (elapsed < 1) {
        co_await eng::WaitNextFrame{};
        const float dt = eng::Time::DeltaTime();
        elapsed += dt;
        // Fetched again after each wait, as the puppet may be gone by then.
        eng::RagdollPuppet* p = puppet.Get();
        if (!p) co_return;
        for (eng::Muscle& m : p->Muscles()) {
            m.pinWeightMlp = eng::Clamp01(m.pinWeightMlp - dt);
            m.mappingWeightMlp = eng::Clamp01(m.mappingWeightMlp + dt * blendMappingSpeed);
        }
    }
}

void CustomFallBehaviour::OnDeactivate() { forceActive = false; }

// Rearms the end check: minTime counts from 0 again and onEnd can trigger once more.
void CustomFallBehaviour::OnReactivate() {
    timer = 0;
    endTriggered = false;
}

void CustomFallBehaviour::OnBehaviourPhysicsStep(float dt) {
    eng::RagdollPuppet* p = puppet.Get();
    if (!p || p->Muscles().empty()) return;
    // Warns once only; the step still goes on and casts against everything.
    if (raycastLayers == -1 && !_warned) {
        _warned = true;
        eng::Log::Warning("CustomFallBehaviour: raycastLayers is everything; the behaviour has no layers to raycast to");
    }
    const eng::Muscle& first = p->Muscles()[0];
    eng::Rigidbody* body = first.body.Get();
    eng::Transform* root = p->targetRoot.Get();
    if (!body || !root) return;
    const eng::Vector3 up = root->Up();
    eng::RaycastHit hit;
    // Finding no ground within 100 counts as infinitely high, which selects the fall pose.
    const float groundHeight = eng::Physics::Raycast(body->Position(), -up, hit, 100, raycastLayers)
                                   ? hit.distance
                                   : eng::Physics::Infinity;
    float target = 0;
    if (groundHeight > writheHeight) target = 1;
    else if (eng::Dot(body->Velocity(), up) > writheYVelocity) target = 1;
    // With the default blendSpeed of 3, a 0.02 s step moves the blend by 0.06, so a full change
    // takes about a third of a second. At the default limits, a body 2 above ground rising at 0.5
    // heads for 0, and one at 6 heads for 1.
    _fallBlend = eng::MoveTowards(_fallBlend, target, blendSpeed * dt);
    timer += dt;
    // The latch makes onEnd trigger once per activation, although the ragdoll may stay slow for
    // many steps.
    if (!endTriggered && canEnd && timer >= minTime && !p->IsBlending() &&
        eng::Magnitude(body->Velocity()) < maxEndVelocity) {
        endTriggered = true;
        onEnd.Trigger(*p);
    }
}

void CustomFallBehaviour::OnBehaviourAfterFrame(float) {
    eng::RagdollPuppet* p = puppet.Get();
    if (!p || p->Muscles().empty()) return;
    const eng::Muscle& first = p->Muscles()[0];
    eng::Rigidbody* body = first.body.Get();
    eng::Transform* root = p->targetRoot.Get();
    eng::Transform* target = first.target.Get();
    // Waits for full mapping on the first muscle; a kinematic body or a blending puppet also
    // leaves the root where it is.
    if (!body || !root || !target || first.mappingWeightMlp < 1 || body->IsKinematic() || p->IsBlending()) return;
    // Shifts the whole root by the gap between the first muscle's body and its target, which
    // brings that target onto the ragdoll.
    root->SetPosition(root->Position() + (body->Position() - target->Position()));
    // Keep the target root on the ground under the ragdoll.
    const eng::Vector3 up = root->Up();
    eng::RaycastHit hit;
    // Starts one unit above the root, so ground slightly higher than the root is still found; with
    // no hit the root keeps the shifted position.
    if (eng::Physics::Raycast(root->Position() + up, -up, hit, 100, raycastLayers)) root->SetPosition(hit.point);
}

void CustomFallBehaviour::OnResurrection() {
    if (eng::RagdollPuppet* p = puppet.Get())
        for (eng::Muscle& m : p->Muscles()) m.pinWeightMlp = 0;
}

// A reconnected muscle gets full strength and mapping but no pin, like the others during a fall.
void CustomFallBehaviour::OnMuscleReconnected(eng::Muscle& m) {
    m.muscleDamperMlp = 1;
    m.mappingWeightMlp = 1;
    m.muscleWeightMlp = 1;
    m.maxForceMlp = 1;
    m.pinWeightMlp = 0;
}
