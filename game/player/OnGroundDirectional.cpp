/*
 * Plays the forward step blend on the ground, or hands over on entry to the idle state when the
 * walk is replaced and to the strafe state when strafing. The strafe state hands back only when
 * not strafing, so the two cannot bounce between each other.
 */
#include "game/player/OnGroundDirectional.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

OnGroundDirectional::OnGroundDirectional(CustomCharacterAnimation& owner) : StepState(owner) {
    // _mixer stays null when the transition or the animation mixer is missing, or when the created
    // state is not a linear blend.
    if (owner._onGroundMixer && owner.Mixer)
        _mixer = dynamic_cast<eng::LinearBlendState*>(owner.Mixer->CreateState(*owner._onGroundMixer));
    _tween = eng::BlendParameterTween<eng::LinearBlendState>(_mixer);
    HookSteps(_mixer);
}

void OnGroundDirectional::Enter() {
    if (Health* h = Owner()._health.Get()) h->IsStunned = false;
    CharacterThirdPerson* c = Owner().characterController.Get();
    if (c && c->_isWalkReplaced) {
        // Cleared before the change of state, so that Exit does not undo a setup that never took
        // place.
        isInited = false;
        if (eng::AnimationMixer* m = Owner().Mixer.Get()) m->Layer(0).Stop();
        Owner().BodyStateMachine.SetState<ContinuesIdle>();
    } else if (c && c->IsStrafing()) {
        isInited = false;
        Owner().BodyStateMachine.SetState<OnGroundStrafe>();
    } else {
        isInited = true;
        PlayOnLayer0(_mixer);
        SetGrounded(true);
        FollowMoveMode(true);
        _stepsFollowed = true;
    }
}

void OnGroundDirectional::Run() {
    // Started again on each run, so the blend keeps heading for the latest _forward.
    _tween.Start(Owner()._forward, 0.1f);
    if (!Owner().OnGround) Owner().BodyStateMachine.SetState<Airborne>();
}

void OnGroundDirectional::Exit() {
    if (!isInited) return;
    FollowMoveMode(false);
    _stepsFollowed = false;
}
