/*
 * Plays the get-up clip for the side the body lies on and resurrects the puppet; the clip's end
 * leads to OnGroundDirectional.
 */
#include "game/player/GetUp.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

namespace {
// Every body state fades on layer 0 at this fixed speed.
constexpr float kFade = 0.3f;
}  // namespace

void GetUp::Enter() {
    CustomCharacterAnimation& o = Owner();
    const auto& clip = IsOnSupine ? o._getUpSupine : o._getUpProne;
    eng::AnimState* s = nullptr;
    if (eng::AnimationMixer* m = o.Mixer.Get(); m && clip) s = m->Layer(0).Play(*clip, kFade, eng::FadeKind::FixedSpeed);
    SetGrounded(false);
    // Without a mixer or clip there is no end event, so another SetState has to leave this state.
    if (s) {
        CustomCharacterAnimation* owner = &o;
        s->OnEnd.Add(this, [owner] {
            eng::Log::Info("Fall exit");
            owner->BodyStateMachine.SetState<OnGroundDirectional>();
        }, &o);
    }
    if (eng::RagdollPuppet* p = o._puppet.Get()) p->Resurrect();
}
