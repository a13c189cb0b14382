/*
 * Hooks animation into the engine: installing it first makes the animation types known, then gives
 * the frame loop two named steps that forward the current delta time to Animator's static walkers.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Transitions.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace eng {

void RegisterAnimationComponents() {
    TypeOf<Animator>();
    TypeOf<AnimationMixer>();
    TypeOf<AnimationClip>();
    TypeOf<BodyMask>();
    TypeOf<ClipSetup>();
    TypeOf<LinearBlendSetup>();
    TypeOf<Blend2DSetup>();
    TypeOf<AnimatorController>();
}

void AnimationModule::Install(Engine&) {
    RegisterAnimationComponents();
    // The lambda reads the delta time when the step runs, so nothing is captured at install.
    FrameLoop::SetStep(phase::PreLateUpdate, "Animation", [] { Animator::FrameStepAll(Time::DeltaTime()); });
    FrameLoop::SetStep(phase::FixedUpdate, "PhysicsAnimation", [] { Animator::PhysicsStepAll(Time::DeltaTime()); });
}

}  // namespace eng
