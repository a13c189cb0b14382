/*
 * Plays the ground locomotion blend on layer 0 while walking is replaced, with stun and root
 * motion switched off on entry.
 */
#include "game/player/ContinuesIdle.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

// Created once; _mixer stays null when the mixer or the setup is missing.
ContinuesIdle::ContinuesIdle(CustomCharacterAnimation& owner) : CharacterAnimationState(owner) {
    if (owner._onGroundMixer && owner.Mixer)
        _mixer = dynamic_cast<eng::LinearBlendState*>(owner.Mixer->CreateState(*owner._onGroundMixer));
}

void ContinuesIdle::Enter() {
    if (Health* h = Owner()._health.Get()) h->IsStunned = false;
    if (eng::Animator* a = Owner().animator.Get()) a->ApplyRootMotion = false;
    PlayOnLayer0(_mixer);
    SetGrounded(true);
    FollowMoveMode(true);
}

void ContinuesIdle::Exit() { FollowMoveMode(false); }
