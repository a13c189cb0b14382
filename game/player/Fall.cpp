/*
 * Plays the writhe blend on layer 0 during a fall, feeds it the behaviour's _fallBlend on each
 * run, and returns the body to OnGroundDirectional when the blend state ends.
 */
#include "game/player/Fall.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/player/CustomCharacterAnimation.h"
#include "game/player/CustomFallBehaviour.h"

void Fall::Prepare() {
    CustomCharacterAnimation* anim = _owner->_characterAnimation.Get();
    eng::AnimationMixer* m = anim ? anim->Mixer.Get() : nullptr;
    // An existing blend state is kept, so calling this again from Enter costs nothing; without a
    // mixer or setup a later call tries again.
    if (_mixer || !m || !_owner->_fallMixer) return;
    _mixer = dynamic_cast<eng::LinearBlendState*>(m->CreateState(*_owner->_fallMixer));
    if (_mixer) _mixer->OnEnd.Reserve(1);
}

void Fall::Enter() {
    CustomCharacterAnimation* anim = _owner->_characterAnimation.Get();
    if (!anim) return;
    eng::AnimationMixer* m = anim->Mixer.Get();
    Prepare();
    if (m && _mixer) m->Layer(0).Play(_mixer);
    anim->SetAnimationGrounded(false);
    // Without a blend state no end handler exists, and something else has to leave the fall.
    if (_mixer)
        _mixer->OnEnd.Add(this, [anim] {
            eng::Log::Info("Fall exit");
            anim->BodyStateMachine.SetState<OnGroundDirectional>();
        }, anim);
}

void Fall::Run() {
    if (_mixer) _mixer->SetParameter(_owner->_fallBlend);
}
