/*
 * Plays the jump blend in the air and sorts _jump into bands: below -17 kills, below -11 freezes
 * the puppet, above -2 with ground contact lands. Enter clears isFall and isDead, which keep a
 * kill or freeze from repeating on later runs.
 */
#include "game/player/Airborne.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

namespace {
// Every body state fades on layer 0 at this fixed speed.
constexpr float kFade = 0.3f;
}  // namespace

void Airborne::Enter() {
    if (eng::RagdollPuppet* p = Owner()._puppet.Get()) p->SetState(eng::PuppetState::Alive);
    // Created on the first entry and reused afterwards; while it is null, the next entry tries
    // again.
    if (!_mixer && Owner()._jumpMixer && Owner().Mixer)
        _mixer = dynamic_cast<eng::Blend2DState*>(Owner().Mixer->CreateState(*Owner()._jumpMixer));
    PlayOnLayer0(_mixer);
    SetGrounded(false);
    isFall = false;
    isDead = false;
}

void Airborne::Run() {
    CustomCharacterAnimation& o = Owner();
    if (_mixer) _mixer->SetParameter({o._jump, o._jumpLeg});
    eng::RagdollPuppet* puppet = o._puppet.Get();
    // Must be tested before the -11 band, which would match too: -20 kills, -14 freezes, and going
    // from -14 to -18 does both in turn.
    if (o._jump < -17) {
        if (!isDead) {
            isDead = true;
            if (Health* h = o._health.Get()) h->Kill();
            eng::Log::Info("Set dead");
        }
        return;
    }
    if (o._jump < -11) {
        if (!isFall && !isDead) {
            isFall = true;
            if (puppet) puppet->Freeze();
            eng::Log::Info("Set frozen");
        }
        return;
    }
    // From -11 to -2 inclusive only the blend follows the jump, even with OnGround set.
    if (o._jump > -2 && o.OnGround) {
        o.StartLandingBlend();
        if (eng::AnimationMixer* m = o.Mixer.Get(); m && o._onGroundMixer)
            m->Layer(0).Play(*o._onGroundMixer, kFade, eng::FadeKind::FixedSpeed);
        const eng::PuppetState state = puppet ? puppet->State() : eng::PuppetState::Alive;
        // Uses the state read before Resurrect, so a frozen puppet moves on only in a later run
        // that finds it alive.
        if (state == eng::PuppetState::Alive) o.BodyStateMachine.SetState<OnGroundDirectional>();
        else if (state == eng::PuppetState::Frozen) puppet->Resurrect();
    }
}
