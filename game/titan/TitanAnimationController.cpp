/*
 * Translates the Titan's state events into animation, effects and root motion. Each hook answers
 * the setup, update or stop of one state, so the hooks can only be attached once the Titan's
 * states are installed; until then the component waits for the notice. The idle and the walk share
 * one blend on layer 0, steered by a signed parameter that is 0 at rest. Root motion goes from the
 * animator through OnRootMotion to the Titan's Move, and only while running has switched it on.
 */
#include "game/titan/TitanAnimationController.h"

#include "engine/core/Log.h"

namespace {
constexpr float kIdleTween = 0.1f;
constexpr float kRunFade = 0.3f;
constexpr float kRunTween = 0.2f;
constexpr float kEndJumpFade = 0.2f;
// StopRun puts this count back, while the first run uses the delayRootMotion setting; keep the two
// equal if every run should begin alike.
constexpr int kRootMotionDelay = 2;
}  // namespace

void TitanAnimationController::Describe(eng::Schema<TitanAnimationController>& s) {
    s.Field("_titanController", &TitanAnimationController::_titanController, "the Titan whose states drive the look")
        .Field("_hoverFB", &TitanAnimationController::_hoverFB, "hover effect")
        .Field("_idleFB", &TitanAnimationController::_idleFB, "idle effect")
        .Field("_stepFB", &TitanAnimationController::_stepFB, "step effect (PlayStep)")
        .Field("Mixer", &TitanAnimationController::Mixer, "the model's animation mixer")
        .Field("_walkTransition", &TitanAnimationController::_walkTransition, "idle/walk blend by the signed stick length")
        .Field("_hoverStartClipTransition", &TitanAnimationController::_hoverStartClipTransition,
               "the jump into the hover; its length is the jump's")
        .Field("_hoverLoopClipTransition", &TitanAnimationController::_hoverLoopClipTransition, "the hover loop")
        .Field("delayRootMotion", &TitanAnimationController::delayRootMotion, "frames of running before root motion")
        .Op("PlayStep", &TitanAnimationController::PlayStep)
        .Op("PlayIdle", &TitanAnimationController::PlayIdle)
        .Op("StopJumpAnimation", &TitanAnimationController::StopJumpAnimation);
}

void TitanAnimationController::OnCreate() {
    if (eng::AnimationMixer* m = Mixer.Get()) _animator = m->GetAnimator();
    if (eng::Animator* a = _animator.Get()) a->OnRootMotion.Add(this, &TitanAnimationController::OnRootMotion);
    // The blend is started at rest before any state event arrives, so the model has a pose even
    // without a Titan.
    PlayDisabled();
    if (eng::Animator* a = _animator.Get()) a->ApplyRootMotion = false;
}

void TitanAnimationController::OnEnable() {
    TitanController* t = _titanController.Get();
    if (!t || _isSubscribed) return;
    // The states may be installed before or after this component is enabled. If Idle is already
    // there the hooks go in at once; otherwise Subscribe is left waiting for the notice, and the
    // flag keeps it from being added twice.
    if (t->StateMachine.HasState(typeid(TitanController::IdleState))) {
        Subscribe();
    } else if (!_waitingForStates) {
        _waitingForStates = true;
        t->OnStatesInstalled.Add(this, &TitanAnimationController::Subscribe);
    }
}

void TitanAnimationController::OnStart() {
    // The jump state leaves after this time, so replacing the start clip with a longer one also
    // lengthens the jump.
    if (TitanController* t = _titanController.Get(); t && _hoverStartClipTransition)
        t->SJump._exitDelayTotal = _hoverStartClipTransition->Length();
}

void TitanAnimationController::OnDisable() {
    // Either the wait or the hooks can be active at this point, and both have to go, or a disabled
    // component would still be called.
    if (_waitingForStates) {
        _waitingForStates = false;
        if (TitanController* t = _titanController.Get()) t->OnStatesInstalled.Remove(this, &TitanAnimationController::Subscribe);
    }
    if (_titanController && _isSubscribed) Unsubscribe();
}

void TitanAnimationController::OnDestroy() {
    if (eng::Animator* a = _animator.Get()) a->OnRootMotion.Remove(this, &TitanAnimationController::OnRootMotion);
}

void TitanAnimationController::SetupCharacter(TitanController* titanController) {
    // The old hooks must come off before the reference changes, since Unsubscribe finds the Titan
    // through _titanController.
    if (_isSubscribed) Unsubscribe();
    _titanController = titanController;
    if (titanController) titanController->SkinT = &transform();
    // Uses the same attach path as enabling; with a null Titan it returns at once and the model
    // stays unattached.
    OnEnable();
}

void TitanAnimationController::Subscribe() {
    TitanController* t = _titanController.Get();
    // Reached through the notice, the handler takes itself off first, so a later installation does
    // not call it again.
    if (_waitingForStates) {
        _waitingForStates = false;
        if (t) t->OnStatesInstalled.Remove(this, &TitanAnimationController::Subscribe);
    }
    // Attached once: an installation notice that comes after the attach does not add a copy.
    if (!t || _isSubscribed) return;
    t->SIdle.OnSetupAction.Add(this, &TitanAnimationController::PlayIdle);
    t->SIdle.OnUpdateAction.Add(this, &TitanAnimationController::StopIdle);
    t->SRun.OnSetupAction.Add(this, &TitanAnimationController::PlayRun);
    t->SRun.OnUpdateAction.Add(this, &TitanAnimationController::UpdateRun);
    t->SRun.OnStopAction.Add(this, &TitanAnimationController::StopRun);
    t->SHover.OnSetupAction.Add(this, &TitanAnimationController::PlayHover);
    t->SHover.OnStopAction.Add(this, &TitanAnimationController::StopHover);
    t->SJump.OnSetupAction.Add(this, &TitanAnimationController::PlayJump);
    t->SJump.OnStopAction.Add(this, &TitanAnimationController::EndJump);
    t->SFall.OnSetupAction.Add(this, &TitanAnimationController::PlayFall);
    // Leaving the disabled state brings the blend back to rest without the idle effect, which only
    // PlayIdle starts.
    t->SDisabled.OnStopAction.Add(this, &TitanAnimationController::PlayDisabled);
    _isSubscribed = true;
}

// Mirrors Subscribe pair by pair; a hook added there needs its removal here, or it outlives the
// disabling of this component.
void TitanAnimationController::Unsubscribe() {
    TitanController* t = _titanController.Get();
    if (!t) return;
    t->SIdle.OnSetupAction.Remove(this, &TitanAnimationController::PlayIdle);
    t->SIdle.OnUpdateAction.Remove(this, &TitanAnimationController::StopIdle);
    t->SRun.OnSetupAction.Remove(this, &TitanAnimationController::PlayRun);
    t->SRun.OnUpdateAction.Remove(this, &TitanAnimationController::UpdateRun);
    t->SRun.OnStopAction.Remove(this, &TitanAnimationController::StopRun);
    t->SHover.OnSetupAction.Remove(this, &TitanAnimationController::PlayHover);
    t->SHover.OnStopAction.Remove(this, &TitanAnimationController::StopHover);
    t->SJump.OnSetupAction.Remove(this, &TitanAnimationController::PlayJump);
    t->SJump.OnStopAction.Remove(this, &TitanAnimationController::EndJump);
    t->SFall.OnSetupAction.Remove(this, &TitanAnimationController::PlayFall);
    t->SDisabled.OnStopAction.Remove(this, &TitanAnimationController::PlayDisabled);
    _isSubscribed = false;
}

void TitanAnimationController::EnsureWalkMixer() {
    if (_walkMixerTween || !_walkTransition) return;
    // The blend state belongs to the mixer and is only borrowed here. The cast gives null when the
    // transition is not a linear blend, and the lookup is then repeated at the next call.
    if (eng::AnimationMixer* m = Mixer.Get())
        _walkMixerTween = dynamic_cast<eng::LinearBlendState*>(m->Layer(0).GetState(_walkTransition.get()));
}

void TitanAnimationController::TweenWalk(float to, float duration) {
    EnsureWalkMixer();
    if (_walkMixerTween) _walkMixerTween->TweenParameter(to, duration);
}

void TitanAnimationController::PlayDisabled() {
    // The transition is played before the tween because the tween acts on the state that belongs
    // to it.
    if (eng::AnimationMixer* m = Mixer.Get(); m && _walkTransition) m->Play(*_walkTransition);
    TweenWalk(0, kIdleTween);
}

void TitanAnimationController::PlayIdle() {
    PlayDisabled();
    if (eng::FeedbackPlayer* fb = _idleFB.Get()) fb->Play();
}

// Called on every update of Idle, so the effect started by PlayIdle ends with the first update and
// later calls find it stopped.
void TitanAnimationController::StopIdle() {
    if (eng::FeedbackPlayer* fb = _idleFB.Get()) fb->Stop();
}

void TitanAnimationController::PlayRun() {
    // Only the fade to the walk blend happens here; the blend's parameter follows from UpdateRun,
    // which knows the stick.
    if (eng::AnimationMixer* m = Mixer.Get(); m && _walkTransition)
        m->Layer(0).Play(*_walkTransition, kRunFade, eng::FadeKind::FixedSpeed);
    EnsureWalkMixer();
}

void TitanAnimationController::UpdateRun() {
    // With a count of 2, the first update lowers it to 1, the second to 0, and the third switches
    // root motion on. The count is tested before it is lowered, so 0 means on from the first
    // update.
    if (delayRootMotion <= 0) {
        if (eng::Animator* a = _animator.Get()) a->ApplyRootMotion = true;
    } else {
        --delayRootMotion;
    }
    const TitanController* t = _titanController.Get();
    if (!t) return;
    // The sign carries the direction: a magnitude of 0.6 with the stick pulled back gives -0.6,
    // and a purely sideways stick counts as forward. Each update starts a new short tween, which
    // smooths sudden changes of the stick.
    TweenWalk(t->Input.y < 0 ? -t->MoveMagnitude : t->MoveMagnitude, kRunTween);
}

void TitanAnimationController::StopRun() {
    // Rearms the delay for the next run; without it, root motion would start on the first update
    // from the second run on.
    delayRootMotion = kRootMotionDelay;
    if (eng::Animator* a = _animator.Get()) a->ApplyRootMotion = false;
}

void TitanAnimationController::PlayHover() {
    // The hover effect is not started here: it began with the jump and goes on until the hover
    // stops or a fall begins.
    if (eng::AnimationMixer* m = Mixer.Get(); m && _hoverLoopClipTransition) m->Play(*_hoverLoopClipTransition);
}

void TitanAnimationController::StopHover() {
    if (eng::FeedbackPlayer* fb = _hoverFB.Get()) fb->Stop();
}

void TitanAnimationController::PlayJump() {
    // The fade length comes from the transition itself, unlike the run's, which is fixed above.
    if (eng::AnimationMixer* m = Mixer.Get(); m && _hoverStartClipTransition)
        m->Play(*_hoverStartClipTransition, _hoverStartClipTransition->FadeDuration, eng::FadeKind::FixedDuration);
    if (eng::FeedbackPlayer* fb = _hoverFB.Get()) fb->Play();
}

void TitanAnimationController::EndJump() {
    // Fades out layer 1 alone, so the walk blend on layer 0 is untouched. StopJumpAnimation cuts
    // the same layer off without a fade.
    if (eng::AnimationMixer* m = Mixer.Get()) m->Layer(1).StartFade(0, kEndJumpFade);
    eng::Log::Info("Animator EndJump");
}

void TitanAnimationController::PlayFall() {
    // A fall has no clip of its own here; the animation that was playing goes on and only the
    // effect ends.
    if (eng::FeedbackPlayer* fb = _hoverFB.Get()) fb->Stop();
}

void TitanAnimationController::StopJumpAnimation() {
    if (eng::AnimationMixer* m = Mixer.Get()) m->Layer(1).Stop();
}

void TitanAnimationController::PlayAnimation(const std::shared_ptr<eng::AnimationClip>& clip) {
    eng::AnimationMixer* m = Mixer.Get();
    if (!m || !clip) return;
    // Full weight is set at once so the clip shows without blending in. It takes layer 0, so the
    // next state that plays the walk blend replaces it.
    if (eng::AnimState* s = m->Layer(0).Play(clip)) s->SetWeight(1);
    eng::Log::Info("Skin external animation played");
}

void TitanAnimationController::PlayStep() {
    const TitanController* t = _titanController.Get();
    // Step calls that arrive outside the run state are dropped, so no step effect plays while the
    // Titan idles, jumps or hovers.
    if (!t || t->StateMachine.CurrentState() != &t->SRun) return;
    if (eng::FeedbackPlayer* fb = _stepFB.Get()) fb->Play();
}

void TitanAnimationController::OnRootMotion(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) {
    const eng::Animator* a = _animator.Get();
    TitanController* t = _titanController.Get();
    // The flag is tested here as well, so movement reported while root motion is off never reaches
    // the Titan.
    if (a && a->ApplyRootMotion && t) t->Move(deltaPosition, deltaRotation);
}
