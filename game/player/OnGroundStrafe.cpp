/*
 * Plays the two-axis step blend while the character strafes on the ground, and leaves for the
 * airborne state once ground is lost. Without a character or a strafe, entry hands over to the
 * directional state.
 */
#include "game/player/OnGroundStrafe.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

OnGroundStrafe::OnGroundStrafe(CustomCharacterAnimation& owner) : StepState(owner) {
    _weightFloor = 0.05f;
    _largestOverAll = true;
}

void OnGroundStrafe::Enter() {
    CharacterThirdPerson* c = Owner().characterController.Get();
    if (!c || !c->IsStrafing()) {
        isInited = false;
        Owner().BodyStateMachine.SetState<OnGroundDirectional>();
        return;
    }
    isInited = true;
    // Created on the first real strafe and kept for later ones, so the steps are hooked once per
    // created mixer.
    if (!_mixer && Owner()._onGroundStrafeMixer && Owner().Mixer) {
        _mixer = dynamic_cast<eng::Blend2DState*>(Owner().Mixer->CreateState(*Owner()._onGroundStrafeMixer));
        _tween = eng::BlendParameterTween<eng::Blend2DState>(_mixer);
        HookSteps(_mixer);
    }
    PlayOnLayer0(_mixer);
    SetGrounded(true);
    FollowMoveMode(true);
    _stepsFollowed = true;
}

void OnGroundStrafe::Run() {
    // Right is the blend's x and forward its y; swapping them would turn side steps into forward
    // ones.
    _tween.Start(eng::Vector2(Owner()._right, Owner()._forward), 0.1f);
    if (!Owner().OnGround) Owner().BodyStateMachine.SetState<Airborne>();
}

void OnGroundStrafe::Exit() {
    if (!isInited) return;
    FollowMoveMode(false);
    _stepsFollowed = false;
}
