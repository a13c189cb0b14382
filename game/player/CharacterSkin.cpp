/*
 * Plays a character model's clips in answer to events raised by its controller. Creation builds
 * the run and climb blends; enabling subscribes to the controller's states, at once or when they
 * are installed. Idle, run, hover and climb share layer 0, while jumps, digs and hits go over them
 * on layer 1, whose mask and weight are set as a jump or action starts. Control also flows back:
 * the animator's update steps the controller, and the end of an action clip tells the action state
 * to finish.
 */
#include "game/player/CharacterSkin.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "game/player/Character.h"
#include "game/player/WeaponForOldController.h"

namespace {

constexpr float kSlowJump = 0.3f;  // scaled speed below which a jump is the standing one
constexpr float kDefaultFade = 0.25f;

// A missing setup gives 0, which means no fade.
float Fade(const std::shared_ptr<eng::ClipSetup>& t) { return t ? t->FadeDuration : 0.0f; }

}  // namespace

void CharacterSkin::Describe(eng::Schema<CharacterSkin>& s) {
    s.Field("SkinId", &CharacterSkin::SkinId, "the skin's id in the skin store")
        .Field("_character", &CharacterSkin::_character, "the controller (set by the skin store on a copy)")
        .Field("_mixer", &CharacterSkin::_mixer, "the model's mixer: layer 0 the base motion, layer 1 jumps and actions")
        .Field("_idleClipTransition", &CharacterSkin::_idleClipTransition, "run blend at 0")
        .Field("_walkClipTransition", &CharacterSkin::_walkClipTransition, "run blend at 0.3")
        .Field("_runClipTransition", &CharacterSkin::_runClipTransition, "run blend at 1; its fade is the run's")
        .Field("_hoverClipTransition", &CharacterSkin::_hoverClipTransition, "the board pose")
        .Field("_jumpStandClipTransition", &CharacterSkin::_jumpStandClipTransition, "jump from standing")
        .Field("_jumpClipTransition", &CharacterSkin::_jumpClipTransition, "running jump")
        .Field("_jumpEndClipTransition", &CharacterSkin::_jumpEndClipTransition, "end of a jump")
        .Field("_digClipTransition", &CharacterSkin::_digClipTransition, "default dig")
        .Field("_hitClipTransition", &CharacterSkin::_hitClipTransition, "default hit")
        .Field("_climbUpClipTransition", &CharacterSkin::_climbUpClipTransition, "climb blend at 1")
        .Field("_climbDownClipTransition", &CharacterSkin::_climbDownClipTransition, "climb blend at -1")
        .Field("_topBodyMask", &CharacterSkin::_topBodyMask, "upper body")
        .Field("_fullBodyMask", &CharacterSkin::_fullBodyMask, "whole body")
        .Op("PlayIdle", &CharacterSkin::PlayIdle)
        .Op("ActionEnd", &CharacterSkin::ActionEnd)
        .Op("StopJumpAnimation", &CharacterSkin::StopJumpAnimation);
}

// ---- lifecycle ----

void CharacterSkin::OnCreate() {
    // A skin placed under its Character in a scene or template needs no reference set.
    if (!_character) _character = GetComponentInParent<Character>(true);
    eng::AnimationMixer* mixer = _mixer.Get();
    if (!mixer) _mixer = mixer = GetComponentInChildren<eng::AnimationMixer>(true);
    // Without a mixer both blends stay null and the play methods below start nothing.
    if (!mixer) return;
    _runMixerTransition = mixer->CreateLinearMixer();
    if (_idleClipTransition && _idleClipTransition->Clip) _runMixerTransition->Add(_idleClipTransition->Clip, 0, false);
    // At a parameter of 0.65, halfway from 0.3 to 1, walk and run weigh 0.5 each.
    if (_walkClipTransition && _walkClipTransition->Clip) _runMixerTransition->Add(_walkClipTransition->Clip, 0.3f);
    if (_runClipTransition && _runClipTransition->Clip) _runMixerTransition->Add(_runClipTransition->Clip, 1);
    _climbMixerTransition = mixer->CreateLinearMixer();
    if (_climbDownClipTransition && _climbDownClipTransition->Clip) _climbMixerTransition->Add(_climbDownClipTransition->Clip, -1);
    if (_climbUpClipTransition && _climbUpClipTransition->Clip) _climbMixerTransition->Add(_climbUpClipTransition->Clip, 1);
    mixer->Layer(0).ApplyAnimatorIK = true;
    DigClipTransition = _digClipTransition;
    HitClipTransition = _hitClipTransition;
}

void CharacterSkin::OnEnable() {
    Character* c = _character.Get();
    if (!c) return;
    // The state objects must exist before Hook reads their events, so an early enable waits for
    // OnStatesInstalled. The flag keeps repeated enabling from subscribing twice.
    if (c->StateMachine.HasState(typeid(Character::IdleState))) {
        AttachHooks();
    } else if (!_waitingForStates) {
        _waitingForStates = true;
        c->OnStatesInstalled.Add(this, &CharacterSkin::AttachHooks);
    }
    PlayIdle();
}

void CharacterSkin::OnStart() {
    if (Character* c = _character.Get()) UpdateWeaponData(c->CurrentWeapon());
}

void CharacterSkin::OnDisable() { Hook(false); }

void CharacterSkin::SetupCharacter(Character* character) {
    _character = character;
    // OnEnable gives up when no character is set, so a skin that receives its character late has
    // to run it again.
    OnEnable();
}

void CharacterSkin::Hook(bool on) {
    Character* c = _character.Get();
    // Repeated calls with the same value do nothing, so events are not bound twice, and disabling
    // a skin that never hooked leaves the character's states untouched.
    if (!c || on == _hooked) return;
    _hooked = on;
    // One list serves both directions, so what is added is also what is removed.
    auto bind = [this, on](eng::Event<>& e, void (CharacterSkin::*fn)()) {
        if (on) e.Add(this, fn);
        else e.Remove(this, fn);
    };
    bind(c->SIdle()->OnSetupAction, &CharacterSkin::PlayIdle);
    bind(c->SIdle()->OnUpdateAction, &CharacterSkin::UpdateIdle);
    bind(c->SRun()->OnSetupAction, &CharacterSkin::PlayRun);
    bind(c->SRun()->OnUpdateAction, &CharacterSkin::UpdateRun);
    bind(c->SHover()->OnSetupAction, &CharacterSkin::PlayHover);
    bind(c->SJump()->OnSetupAction, &CharacterSkin::PlayJump);
    bind(c->SJump()->OnStopAction, &CharacterSkin::EndJump);
    bind(c->SClimb()->OnSetupAction, &CharacterSkin::PlayClimb);
    bind(c->SClimb()->OnUpdateAction, &CharacterSkin::UpdateClimb);
    bind(c->OnDig, &CharacterSkin::Dig);
    bind(c->OnHit, &CharacterSkin::Hit);
    bind(c->OnHitIdle, &CharacterSkin::HitIdle);
    // The animator's update runs the controller's per-frame steps.
    if (eng::AnimationMixer* m = _mixer.Get())
        if (eng::Animator* a = m->GetAnimator()) bind(a->OnAnimated, &CharacterSkin::StateRun);
}

void CharacterSkin::StateRun() {
    if (Character* c = _character.Get()) c->StateRun();
}

// ---- weapon clips ----

void CharacterSkin::UpdateWeaponData(WeaponForOldController* weapon) {
    // Back to the skin's own clips first, so nothing from the previous weapon lingers when the new
    // one is null or lacks a usable clip.
    DigClipTransition = _digClipTransition;
    HitClipTransition = _hitClipTransition;
    if (!weapon) return;
    auto usable = [](const std::shared_ptr<eng::PlaySetup>& t) {
        // The cast also drops setups of a kind other than ClipSetup.
        auto clip = std::dynamic_pointer_cast<eng::ClipSetup>(t);
        return clip && clip->HasClip() ? clip : nullptr;
    };
    if (auto dig = usable(weapon->_digClipTransition)) DigClipTransition = dig;
    if (auto hit = usable(weapon->_hitClipTransition)) HitClipTransition = hit;
}

// ---- base layer ----

eng::MixerLayer* CharacterSkin::Upper() {
    eng::AnimationMixer* m = _mixer.Get();
    return m ? &m->Layer(1) : nullptr;
}

// Idle uses the run blend too, with UpdateIdle easing its parameter to 0, so coming to a stop
// passes through walk instead of cutting to another clip.
void CharacterSkin::PlayIdle() {
    if (eng::AnimationMixer* m = _mixer.Get())
        if (_runMixerTransition) m->Layer(0).Play(_runMixerTransition);
}

void CharacterSkin::UpdateIdle() {
    if (!_runMixerTransition) return;
    const float p = _runMixerTransition->Parameter();
    // Takes off 15 percent of what is left per call: 1, 0.85, 0.7225 and so on.
    _runMixerTransition->SetParameter(p + (0 - p) * 0.15f);
}

void CharacterSkin::PlayRun() {
    if (eng::AnimationMixer* m = _mixer.Get())
        if (_runMixerTransition) m->Layer(0).Play(_runMixerTransition, Fade(_runClipTransition), eng::FadeKind::FixedSpeed);
}

void CharacterSkin::UpdateRun() {
    Character* c = _character.Get();
    if (!c || !_runMixerTransition) return;
    _runMixerTransition->SetParameter(c->GetScaledSpeed());
    const float modifier = c->SpeedModifier ? c->SpeedModifier->Value() : 1.0f;
    // Playback follows the modifier at a quarter of its strength: 1 gives 1, 2 gives 1.25 and 0
    // gives 0.75. No modifier counts as 1.
    _runMixerTransition->SetSpeed(modifier * 0.25f + 0.75f);
}

void CharacterSkin::PlayHover() {
    if (eng::AnimationMixer* m = _mixer.Get())
        if (_hoverClipTransition) m->Layer(0).Play(*_hoverClipTransition);
}

void CharacterSkin::PlayClimb() {
    if (eng::AnimationMixer* m = _mixer.Get())
        if (_climbMixerTransition) m->Layer(0).Play(_climbMixerTransition);
}

void CharacterSkin::UpdateClimb() {
    Character* c = _character.Get();
    if (!c || !_climbMixerTransition) return;
    const float holder = c->SClimb()->ClimbSpeedHolder;
    _climbMixerTransition->SetParameter(holder);
    // The sign leans the blend up or down and the size sets the pace: -1 plays the down clip at
    // speed 2, and 0 holds the pose still. The absolute value keeps a downward climb from playing
    // backwards.
    _climbMixerTransition->SetSpeed(std::fabs(holder * 2));
}

// ---- second layer: jumps and actions ----

void CharacterSkin::PlayJump() {
    Character* c = _character.Get();
    eng::MixerLayer* upper = Upper();
    if (!c || !upper) return;
    const auto& clip = c->GetScaledSpeed() < kSlowJump ? _jumpStandClipTransition : _jumpClipTransition;
    if (!clip) return;
    upper->SetMask(_fullBodyMask);
    // EndJump may have faded the layer to 0, where a new clip would not show.
    upper->SetWeight(1);
    _upperState = upper->Play(*clip, Fade(clip), eng::FadeKind::FixedDuration);
    if (_upperState) _upperState->OnEnd.Add(this, &CharacterSkin::SlowJump);
}

// Follows on when the jump clip runs out. No end handler is attached to the end clip, so the layer
// keeps its weight until another call fades or stops it.
void CharacterSkin::SlowJump() {
    eng::MixerLayer* upper = Upper();
    if (!upper || !_jumpEndClipTransition) return;
    _upperState = upper->Play(*_jumpEndClipTransition, Fade(_jumpEndClipTransition), eng::FadeKind::FixedDuration);
}

void CharacterSkin::EndJump() {
    if (eng::MixerLayer* upper = Upper()) upper->StartFade(0, 0.2f);
    eng::Log::Info("Animator EndJump");
}

void CharacterSkin::StopJumpAnimation() {
    eng::MixerLayer* upper = Upper();
    Character* c = _character.Get();
    if (!upper) return;
    const float modifier = c && c->SpeedModifier ? c->SpeedModifier->Value() : 1.0f;
    // A modifier of 0.4 fades the layer out over 0.25; from 0.5 up, or with no modifier, it stops
    // at once.
    if (modifier < 0.5f) upper->StartFade(0, kDefaultFade);
    else upper->Stop();
}

void CharacterSkin::PlayAction(const std::shared_ptr<eng::ClipSetup>& clip, const std::shared_ptr<eng::BodyMask>& mask) {
    ActionTransition = clip;
    eng::MixerLayer* upper = Upper();
    if (!upper || !clip) return;
    upper->SetMask(mask);
    upper->SetWeight(1);
    _upperState = upper->Play(*clip, Fade(clip), eng::FadeKind::FixedSpeed);
    // This hook is what releases the character from its action state, through ActionEnd.
    if (_upperState) _upperState->OnEnd.Add(this, &CharacterSkin::ActionEnd);
}

void CharacterSkin::Dig() { PlayAction(DigClipTransition, _fullBodyMask); }
// The upper body mask leaves the legs to the base layer, so a hit can play during a run; HitIdle
// puts the same clip on the whole body.
void CharacterSkin::Hit() { PlayAction(HitClipTransition, _topBodyMask); }
void CharacterSkin::HitIdle() { PlayAction(HitClipTransition, _fullBodyMask); }

void CharacterSkin::ActionEnd() {
    eng::Log::Info("ActionEnd");
    // Stopped before the character is told, so that an action begun from AnimationExit is not cut
    // off.
    if (eng::MixerLayer* upper = Upper()) upper->Stop();
    if (Character* c = _character.Get()) c->SAction()->AnimationExit();
}
