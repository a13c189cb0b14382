/*
 * Gives the body states their common steps: fading a state in on layer 0, passing the grounded
 * flag to the owner, and tying the owner's movement refresh to the controller's move-mode event.
 */
#include "game/player/CharacterAnimationState.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

namespace {
// Every body state fades on layer 0 at this fixed speed.
constexpr float kFade = 0.3f;
}  // namespace

void CharacterAnimationState::PlayOnLayer0(eng::AnimState* state) const {
    if (eng::AnimationMixer* m = _owner->Mixer.Get(); m && state) m->Layer(0).Play(state, kFade, eng::FadeKind::FixedSpeed);
}

void CharacterAnimationState::SetGrounded(bool grounded) const { _owner->SetAnimationGrounded(grounded); }

// A state that adds the hook on entry has to remove it on exit.
void CharacterAnimationState::FollowMoveMode(bool follow) const {
    CharacterThirdPerson* c = _owner->characterController.Get();
    if (!c) return;
    if (follow) c->OnMoveModeChanged.Add(_owner, &CustomCharacterAnimation::SetAndUpdateMovement);
    else c->OnMoveModeChanged.Remove(_owner, &CustomCharacterAnimation::SetAndUpdateMovement);
}
