/*
 * Plays the body's animation and decides when one body state gives way to the next. The ground
 * states pass an entry on to each other by the controller's flags, then steer their blends from
 * the owner's movement values. Losing the ground leads to Airborne, which freezes or kills on a
 * hard fall and otherwise returns to OnGroundDirectional. Step sounds come from clip events
 * filtered by blend weight.
 */
#include "game/player/CharacterAnimationStates.h"

#include "engine/core/Log.h"
#include "game/player/CustomCharacterAnimation.h"

namespace {
constexpr float kFade = 0.3f;
}

void CharacterAnimationState::PlayOnLayer0(eng::AnimState* state) const {
    if (eng::AnimationMixer* m = _owner->Mixer.Get(); m && state) m->Layer(0).Play(state, kFade, eng::FadeKind::FixedSpeed);
}

void CharacterAnimationState::SetGrounded(bool grounded) const { _owner->SetAnimationGrounded(grounded); }

void CharacterAnimationState::FollowMoveMode(bool follow) const {
    CharacterThirdPerson* c = _owner->characterController.Get();
    if (!c) return;
    if (follow) c->OnMoveModeChanged.Add(_owner, &CustomCharacterAnimation::SetAndUpdateMovement);
    else c->OnMoveModeChanged.Remove(_owner, &CustomCharacterAnimation::SetAndUpdateMovement);
}

// ---- steps ----

void StepState::HookSteps(eng::BlendState* mixer) {
    _stepMixer = mixer;
    if (!mixer) return;
    for (int i = 0; i < mixer->ChildCount(); ++i) {
        eng::SingleClipState* child = mixer->Child(i);
        if (!child->Clip() || !child->Clip()->HasEvents()) continue;
        // Handlers are added once, when the blend is created, and _stepsFollowed opens and closes
        // them, so entering a state again does not double the sound.
        child->OnEvent("Step").Add(this, [this, child] { if (_stepsFollowed) OnStep(child); }, _owner);
    }
}

void StepState::OnStep(eng::SingleClipState* child) {
    if (child->Weight() < _weightFloor) return;
    float largest = 0;
    for (int i = 0; i < _stepMixer->ChildCount(); ++i) {
        eng::SingleClipState* c = _stepMixer->Child(i);
        // With idle at 0.6 without events and walk at 0.4 with them, the default leaves idle out,
        // so largest is 0.4 and the walk step sounds; with _largestOverAll it is 0.6 and the step
        // stays silent.
        if (!_largestOverAll && !(c->Clip() && c->Clip()->HasEvents())) continue;
        largest = std::max(largest, c->Weight());
    }
    if (child->Clip() && child->Clip()->HasEvents() && child->Weight() >= largest) _owner->_stepPlayer.Invoke();
}

// ---- OnGroundDirectional ----

OnGroundDirectional::OnGroundDirectional(CustomCharacterAnimation& owner) : StepState(owner) {
    if (owner._onGroundMixer && owner.Mixer)
        _mixer = dynamic_cast<eng::LinearBlendState*>(owner.Mixer->CreateState(*owner._onGroundMixer));
    _tween = eng::BlendParameterTween<eng::LinearBlendState>(_mixer);
    HookSteps(_mixer);
}

void OnGroundDirectional::Enter() {
    if (Health* h = Owner()._health.Get()) h->IsStunned = false;
    CharacterThirdPerson* c = Owner().characterController.Get();
    // Walk replacement is tested before strafing, so it wins when both hold. A redirected entry
    // clears isInited first, so that Exit does not undo hooks it never made.
    if (c && c->_isWalkReplaced) {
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
    // Restarted on each Run, so the blend keeps chasing the latest _forward instead of jumping to
    // it.
    _tween.Start(Owner()._forward, 0.1f);
    if (!Owner().OnGround) Owner().BodyStateMachine.SetState<Airborne>();
}

void OnGroundDirectional::Exit() {
    if (!isInited) return;
    FollowMoveMode(false);
    _stepsFollowed = false;
}

// ---- OnGroundStrafe ----

OnGroundStrafe::OnGroundStrafe(CustomCharacterAnimation& owner) : StepState(owner) {
    _weightFloor = 0.05f;
    _largestOverAll = true;
}

void OnGroundStrafe::Enter() {
    CharacterThirdPerson* c = Owner().characterController.Get();
    // This is the opposite of the strafing test in OnGroundDirectional, so the two do not bounce
    // an entry back and forth while the flag holds still. A missing controller also ends up there,
    // where the plain ground blend plays.
    if (!c || !c->IsStrafing()) {
        isInited = false;
        Owner().BodyStateMachine.SetState<OnGroundDirectional>();
        return;
    }
    isInited = true;
    // Built on the first entry and kept; later entries reuse the blend together with its step
    // hooks.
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
    _tween.Start(eng::Vector2(Owner()._right, Owner()._forward), 0.1f);
    if (!Owner().OnGround) Owner().BodyStateMachine.SetState<Airborne>();
}

void OnGroundStrafe::Exit() {
    if (!isInited) return;
    FollowMoveMode(false);
    _stepsFollowed = false;
}

// ---- ContinuesIdle ----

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

// ---- Airborne ----

void Airborne::Enter() {
    if (eng::RagdollPuppet* p = Owner()._puppet.Get()) p->SetState(eng::PuppetState::Alive);
    if (!_mixer && Owner()._jumpMixer && Owner().Mixer)
        _mixer = dynamic_cast<eng::Blend2DState*>(Owner().Mixer->CreateState(*Owner()._jumpMixer));
    PlayOnLayer0(_mixer);
    SetGrounded(false);
    isFall = false;
    isDead = false;
}

// The lowest threshold is tested first: at -12 the puppet freezes, at -18 the character dies, and
// both return before the landing test. At -5 a grounded body still waits, since landing needs
// _jump above -2.
void Airborne::Run() {
    CustomCharacterAnimation& o = Owner();
    if (_mixer) _mixer->SetParameter({o._jump, o._jumpLeg});
    eng::RagdollPuppet* puppet = o._puppet.Get();
    if (o._jump < -17) {
        // Run repeats while the value stays low, so the flag limits the kill to once per entry. It
        // also keeps a later rise past -17 from freezing a dead body.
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
    if (o._jump > -2 && o.OnGround) {
        o.StartLandingBlend();
        if (eng::AnimationMixer* m = o.Mixer.Get(); m && o._onGroundMixer)
            m->Layer(0).Play(*o._onGroundMixer, kFade, eng::FadeKind::FixedSpeed);
        // No puppet counts as alive, so the Frozen branch is reached only with a real pointer.
        // That branch does not switch state here; Airborne stays current until something else
        // changes it.
        const eng::PuppetState state = puppet ? puppet->State() : eng::PuppetState::Alive;
        if (state == eng::PuppetState::Alive) o.BodyStateMachine.SetState<OnGroundDirectional>();
        else if (state == eng::PuppetState::Frozen) puppet->Resurrect();
    }
}

// ---- GetUp ----

void GetUp::Enter() {
    CustomCharacterAnimation& o = Owner();
    // IsOnSupine must be set before the switch to this state, as the clip is picked once here.
    const auto& clip = IsOnSupine ? o._getUpSupine : o._getUpProne;
    eng::AnimState* s = nullptr;
    if (eng::AnimationMixer* m = o.Mixer.Get(); m && clip) s = m->Layer(0).Play(*clip, kFade, eng::FadeKind::FixedSpeed);
    SetGrounded(false);
    if (s) {
        CustomCharacterAnimation* owner = &o;
        s->OnEnd.Add(this, [owner] {
            eng::Log::Info("Fall exit");
            owner->BodyStateMachine.SetState<OnGroundDirectional>();
        }, &o);
    }
    if (eng::RagdollPuppet* p = o._puppet.Get()) p->Resurrect();
}

// ---- Death ----

void Death::Enter() {
    eng::Log::Info("Char Death");
    if (eng::RagdollPuppet* p = Owner()._puppet.Get()) p->Kill();
}

// ---- InteractExternal ----

void InteractExternal::Enter() {
    // Listeners run before the solver is switched on, so they can place its targets first. Exit
    // clears the targets only after the solver is off.
    OnEnter.Raise();
    if (eng::FullBodySolver* ik = Owner()._fullBodyIK.Get()) ik->SetEnabled(true);
}

void InteractExternal::Run() { OnPhysicsRun.Raise(); }

void InteractExternal::Exit() {
    OnExit.Raise();
    if (eng::FullBodySolver* ik = Owner()._fullBodyIK.Get()) ik->SetEnabled(false);
    Owner().ResetFBBIKTargets();
}
