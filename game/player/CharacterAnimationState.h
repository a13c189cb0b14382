#pragma once
#include "engine/animation/AnimState.h"
#include "engine/fsm/StateMachine.h"

class CustomCharacterAnimation;

// Shared by the two locomotion states: the owner and the step sounds of the dominant clip.
class CharacterAnimationState : public eng::fsm::IState {
public:
    explicit CharacterAnimationState(CustomCharacterAnimation& owner) : _owner(&owner) {}

protected:
    CustomCharacterAnimation& Owner() const { return *_owner; }
    // Plays on layer 0 with the 0.3 s fixed-speed fade every state uses.
    void PlayOnLayer0(eng::AnimState* state) const;
    void SetGrounded(bool grounded) const;
    void FollowMoveMode(bool follow) const;
    CustomCharacterAnimation* _owner;
};
