/*
 * Turns the mover's state into body animation. OnStart caches the components, builds the body
 * states, adds the ones other components left in ExternalStates and enters ground locomotion. Each
 * frame OnFrame copies the mover's animState into fields and runs BodyStateMachine, root motion
 * goes to the mover through OnAnimatorMove, and OnLateFrame eases the object after its parent.
 * Health events, scene operations and states switch BodyStateMachine, so the states have to be
 * registered in OnStart before they are asked for.
 */
#include "game/player/CustomCharacterAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/player/CustomFallBehaviour.h"

void CustomCharacterAnimation::Describe(eng::Schema<CustomCharacterAnimation>& s) {
    s.Field("smoothFollow", &CustomCharacterAnimation::smoothFollow, "follow the parent smoothly after each frame")
        .Field("smoothFollowSpeed", &CustomCharacterAnimation::smoothFollowSpeed, "follow rate, per second")
        .Field("characterController", &CustomCharacterAnimation::characterController, "the mover")
        .Field("_puppet", &CustomCharacterAnimation::_puppet, "the player's ragdoll puppet")
        .Field("_fullBodyIK", &CustomCharacterAnimation::_fullBodyIK, "hand and body effectors")
        .Field("_fallBehaviour", &CustomCharacterAnimation::_fallBehaviour, "the fall behaviour")
        .Field("runCycleLegOffset", &CustomCharacterAnimation::runCycleLegOffset, "phase offset picking a jump's leading leg")
        .Field("animSpeedMultiplier", &CustomCharacterAnimation::animSpeedMultiplier, "animation speed walking forward")
        .Field("_stepPlayer", &CustomCharacterAnimation::_stepPlayer, "footstep effect (scene calls)")
        .Field("_onGroundMixer", &CustomCharacterAnimation::_onGroundMixer, "ground locomotion by forward speed")
        .Field("_onGroundStrafeMixer", &CustomCharacterAnimation::_onGroundStrafeMixer, "strafing by (right, forward)")
        .Field("_jumpMixer", &CustomCharacterAnimation::_jumpMixer, "airborne poses by (vertical speed, leading leg)")
        .Field("_getUpProne", &CustomCharacterAnimation::_getUpProne, "get-up clip, belly down")
        .Field("_getUpSupine", &CustomCharacterAnimation::_getUpSupine, "get-up clip, on the back")
        .Field("_health", &CustomCharacterAnimation::_health, "the player's hit points")
        .Op("SetAndUpdateMovement", &CustomCharacterAnimation::SetAndUpdateMovement)
        .Op("SetDeath", &CustomCharacterAnimation::SetDeath)
        .Op("ContinuesInteractWith", &CustomCharacterAnimation::ContinuesInteractWith)
        .Op("ResetFBBIKTargets", &CustomCharacterAnimation::ResetFBBIKTargets);
    // Bound to the puppet's get-up events, with the supine flag as argument.
    s.Op("SetGetUp", static_cast<void (CustomCharacterAnimation::*)(bool)>(&CustomCharacterAnimation::SetGetUp));
}

// Keeps the mover's copy equal to the flag here; writing _animationGrounded directly would leave
// the mover with the old value.
void CustomCharacterAnimation::SetAnimationGrounded(bool grounded) {
    _animationGrounded = grounded;
    if (CharacterThirdPerson* c = characterController.Get()) c->AnimationGrounded = grounded;
}

// Walk replacement is tested first, so a mover that is also strafing still gets ContinuesIdle;
// with no mover the body falls back to OnGroundDirectional.
void CustomCharacterAnimation::SetAndUpdateMovement() {
    CharacterThirdPerson* c = characterController.Get();
    if (c && c->_isWalkReplaced) BodyStateMachine.SetState<ContinuesIdle>();
    else if (c && c->IsStrafing()) BodyStateMachine.SetState<OnGroundStrafe>();
    else BodyStateMachine.SetState<OnGroundDirectional>();
}

// Bound to the health reset. IsOnSupine is left alone, so the clip follows the last flag set, or
// is the belly-down one if none was.
void CustomCharacterAnimation::SetGetUp() {
    eng::Log::Info("Set GetUp");
    BodyStateMachine.SetState<GetUp>();
}

void CustomCharacterAnimation::SetGetUp(bool isOnSupine) {
    eng::Log::Info("Set GetUp with arg");
    // GetUp::Enter picks its clip from this flag, so it has to be set before the state changes.
    if (SGetUp) SGetUp->IsOnSupine = isOnSupine;
    BodyStateMachine.SetState<GetUp>();
}

void CustomCharacterAnimation::SetDeath() { BodyStateMachine.SetState<Death>(); }

void CustomCharacterAnimation::ContinuesInteractWith() { BodyStateMachine.SetState<InteractExternal>(); }

// Overwrites the target and both weights at once, without blending; they stay until something
// writes them again, such as ResetFBBIKTargets.
void CustomCharacterAnimation::SetFBBIKTarget(eng::Transform* target, eng::FullBodyEffector effector,
                                              float positionWeight, float rotationWeight) {
    eng::FullBodySolver* ik = _fullBodyIK.Get();
    if (!ik) return;
    eng::IKEffector& e = ik->GetEffector(effector);
    e.target = target;
    e.positionWeight = positionWeight;
    e.rotationWeight = rotationWeight;
}

// Puts back the values OnStart recorded; before OnStart the list is empty and nothing changes.
void CustomCharacterAnimation::ResetFBBIKTargets() {
    eng::Log::Info("ResetFBBIKTargets");
    for (const FBBIKEffectorData& d : _defaultEffectorsData)
        SetFBBIKTarget(d.Target.Get(), d.EffectorKey, d.PositionWeight, d.RotationWeight);
}

void CustomCharacterAnimation::OnStart() {
    eng::Transform& t = transform();
    // The local pose is the rest offset from the parent that OnLateFrame steers to; the world pose
    // is where its first easing step begins.
    lastPosition = t.Position();
    localPosition = t.LocalPosition();
    lastRotation = t.Rotation();
    localRotation = t.LocalRotation();
    animator = GetComponent<eng::Animator>();
    Mixer = GetComponent<eng::AnimationMixer>();
    if (eng::Animator* a = animator.Get()) a->OnRootMotion.Add(this, &CustomCharacterAnimation::OnAnimatorMove);
    // Which get-up a fall ends in is up to the fall: both are made now, not on the first of each.
    if (eng::AnimationMixer* m = Mixer.Get())
        for (const auto& clip : {_getUpProne, _getUpSupine})
            if (clip) m->Layer(0).Prepare(*clip);
    if (CustomFallBehaviour* f = _fallBehaviour.Get()) f->Prepare();

    // The states are built after Mixer is cached: ContinuesIdle, for one, creates its blend state
    // in its constructor and would keep none if Mixer were still empty.
    SOnGround = std::make_shared<OnGroundDirectional>(*this);
    SAirborne = std::make_shared<Airborne>(*this);
    SGetUp = std::make_shared<GetUp>(*this);
    SOnGroundStrafe = std::make_shared<OnGroundStrafe>(*this);
    SDeath = std::make_shared<Death>(*this);
    SHover = std::make_shared<ContinuesIdle>(*this);
    SInteractExternal = std::make_shared<InteractExternal>(*this);
    std::vector<std::shared_ptr<eng::fsm::IState>> states{SOnGround, SAirborne, SGetUp, SOnGroundStrafe,
                                                          SDeath, SHover, SInteractExternal};
    // ExternalStates is copied once, here; a state pushed afterwards is not picked up.
    states.insert(states.end(), ExternalStates.begin(), ExternalStates.end());
    eng::Log::Info("Init " + std::to_string(ExternalStates.size()) + " external states");
    BodyStateMachine.AddStates(states);

    BodyStateMachine.SetState<OnGroundDirectional>();

    if (Health* h = _health.Get()) {
        h->OnDeath.Add(this, &CustomCharacterAnimation::SetDeath);
        // The cast picks the SetGetUp without an argument; the bare name would be ambiguous.
        h->OnReset.Add(this, static_cast<void (CustomCharacterAnimation::*)()>(&CustomCharacterAnimation::SetGetUp));
    }

    // Records the effectors as they stand now, so a target or weight set earlier becomes part of
    // the defaults.
    _defaultEffectorsData.clear();
    if (eng::FullBodySolver* ik = _fullBodyIK.Get())
        for (int i = 0; i < static_cast<int>(eng::FullBodyEffector::Count); ++i) {
            const auto key = static_cast<eng::FullBodyEffector>(i);
            const eng::IKEffector& e = ik->GetEffector(key);
            _defaultEffectorsData.push_back({key, e.target, e.positionWeight, e.rotationWeight});
        }
}

void CustomCharacterAnimation::OnFrame() {
    const float dt = eng::Time::DeltaTime();
    // A paused frame leaves lastJump alone, so a jump flag raised during the pause still counts as
    // new on the first running frame.
    if (dt == 0) return;
    CharacterThirdPerson* c = characterController.Get();
    if (!c) return;
    const CharacterThirdPerson::AnimState& a = c->animState;
    // The leading leg is chosen once, on the frame the jump flag rises, from the fraction of the
    // run cycle. Normalized time 3.4 plus the default offset 0.2 gives 3.6, phase 0.6, so the leg
    // is -1 times the forward value; time 3.1 gives phase 0.3 and +1. With no forward motion it is
    // 0.
    if (a.jump && !lastJump) {
        const float normalized = animator ? animator->GetCurrentNormalizedTime(0) : 0;
        float phase = normalized + runCycleLegOffset;
        phase = eng::Clamp01(phase - std::floor(phase));
        _jumpLeg = (phase < 0.5f ? 1.0f : -1.0f) * a.moveDirection.z;
    }
    lastJump = a.jump;
    _forward = a.moveDirection.z;
    _right = a.moveDirection.x;
    OnGround = a.onGround;
    if (OnGround) {
        _jump = 0;
        // Only forward motion is scaled; standing, walking backwards and being airborne play at 1.
        if (animator) animator->Speed = _forward > 0 ? animSpeedMultiplier : 1;
    } else {
        _jump = a.yVelocity;
        if (animator) animator->Speed = 1;
    }
    // Runs last, so the states work with this frame's values.
    BodyStateMachine.Run();
}

// Gives the animator's root motion to the mover instead of moving this object. With fullRootMotion
// the mover's transform takes the step directly and Move is bypassed.
void CustomCharacterAnimation::OnAnimatorMove(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) {
    CharacterThirdPerson* c = characterController.Get();
    if (!c) return;
    if (c->fullRootMotion) {
        eng::Transform& t = c->transform();
        t.SetPosition(t.Position() + deltaPosition);
        t.SetRotation(deltaRotation * t.Rotation());
    } else {
        c->Move(deltaPosition, deltaRotation);
    }
}

void CustomCharacterAnimation::OnLateFrame() {
    eng::Transform& t = transform();
    eng::Transform* parent = t.Parent();
    if (smoothFollow && parent) {
        const eng::Vector3 goal = parent->TransformPoint(localPosition);
        // A parent that jumped farther than any frame's motion was teleported: follow at once,
        // or the ragdoll pinned to this pose is dragged across the whole distance and flung.
        if (eng::Distance(lastPosition, goal) > kTeleportJump) {
            // The gap includes the follow's own lag, which at steady speed is about speed divided
            // by smoothFollowSpeed: 20 m/s at the default 20 trails by 1 m, but at a follow speed
            // of 4 it would reach the 5 m limit.
            lastPosition = goal;
            lastRotation = parent->Rotation() * localRotation;
        }
        // At the default speed of 20 a 0.02 s frame covers 0.4 of the gap; from 0.05 s on the
        // clamp gives 1 and the goal is reached without overshoot.
        const float k = eng::Clamp01(eng::Time::DeltaTime() * smoothFollowSpeed);
        // Starts from last frame's pose, not the current one, because the parent's move has
        // already carried this child along.
        t.SetPosition(eng::Lerp(lastPosition, goal, k));
        t.SetRotation(eng::Slerp(lastRotation, parent->Rotation() * localRotation, k));
    } else {
        t.SetLocalPosition(localPosition);
        t.SetLocalRotation(localRotation);
    }
    // Recorded in both branches, so switching smoothFollow on later starts from the present pose.
    lastPosition = t.Position();
    lastRotation = t.Rotation();
}

// Takes back the two Health subscriptions of OnStart; the cast must match the one there to remove
// the same overload.
void CustomCharacterAnimation::OnDestroy() {
    if (Health* h = _health.Get()) {
        h->OnDeath.Remove(this, &CustomCharacterAnimation::SetDeath);
        h->OnReset.Remove(this, static_cast<void (CustomCharacterAnimation::*)()>(&CustomCharacterAnimation::SetGetUp));
    }
}

void CustomCharacterAnimation::StartLandingBlend() {
    if (!_fullBodyIK) return;
    // A second landing within the blend would otherwise leave two routines writing the same
    // weight.
    StopRoutine(_landing);
    _landing = StartRoutine(LandingBlend());
}

// The weight is 1 at landing, 0.5 after 0.3 s and exactly 0 at the end, since the fraction is
// clamped.
eng::Routine CustomCharacterAnimation::LandingBlend() {
    constexpr float kDuration = 0.6f;
    eng::FullBodySolver* ik = _fullBodyIK.Get();
    if (!ik) co_return;
    // Without a target the body effector's goal is the hips where they were at landing, held in
    // the character's space: a goal left at its default would drag the hips to the world origin,
    // and one held in world space would leave them behind a moving body.
    eng::Transform* hips = ik->Bone(eng::RigBone::Hips);
    // A body effector that has a target keeps following it; only its weight is blended.
    const bool hold = hips && !ik->body.target;
    const eng::Vector3 held = hold ? ik->Root()->InverseTransformPoint(hips->Position()) : eng::Vec3Zero;
    if (hold) ik->body.position = ik->Root()->TransformPoint(held);
    ik->body.positionWeight = 1;
    float elapsed = 0;
    while (elapsed < kDuration) {
        co_await eng::WaitNextFrame{};
        elapsed += eng::Time::DeltaTime();
        // The solver may be gone after a wait, so the pointer is fetched anew.
        ik = _fullBodyIK.Get();
        if (!ik) co_return;
        if (hold) ik->body.position = ik->Root()->TransformPoint(held);
        ik->body.positionWeight = 1 - eng::Clamp01(elapsed / kDuration);
    }
}
