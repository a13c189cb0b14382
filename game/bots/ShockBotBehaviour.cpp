/*
 * Runs a state machine on the frames BeginFrame lets through. SetTarget moves it to the wind-up or
 * straight to the chase; the chase ends in the fuse or, if the target is gone, in Idle; the fuse
 * ends in Explode. Once _inExplosion is set, new targets and damage no longer change its course.
 */
#include "game/bots/ShockBotBehaviour.h"

#include "engine/core/Time.h"
#include "game/bots/BotAudio.h"
#include "game/bots/BotMovement.h"
#include "game/bots/ShockBotAudio.h"

void ShockBotBehaviour::Describe(eng::Schema<ShockBotBehaviour>& s) {
    s.Field("_explosionDelay", &ShockBotBehaviour::_explosionDelay, "fuse: the first flash interval, seconds");
}

void ShockBotBehaviour::OnFrame() {
    if (!BeginFrame()) return;
    const float dt = eng::Time::DeltaTime();
    BotMovement* move = _movement.Get();
    if (CurrentState == ShockStates::Explode) {
        BurnFuse(dt);
        return;
    }
    EaseMovement(dt);
    switch (CurrentState) {
        case ShockStates::Idle:
        case ShockStates::Run: SetPose(0, 0); break;
        case ShockStates::FindTarget:
            if (move) move->Deactivate();
            SetPose(0, 0);
            _prepareAgression += dt;
            // When the 2 s are reached the case falls through, so the run starts in this same
            // frame.
            if (_prepareAgression < kWindUp) break;
            _prepareAgression = 0;
            CurrentState = ShockStates::FollowTarget;
            [[fallthrough]];
        case ShockStates::FollowTarget: {
            eng::Transform* target = Target.Get();
            if (!target) {
                CurrentState = ShockStates::Idle;
                OnLoseTarget.Raise();
                break;
            }
            if (move) {
                move->Activate();
                SetPose(1, kSpeed);
                move->MoveTo(target);
            }
            if (BotAudio* a = _botAudio.Get()) a->PlayStepClip(0.2f);
            // Straight-line distance, height included. The fuse starts burning on the next frame,
            // and from then on the target is not looked at again.
            if (eng::Distance(transform().Position(), target->Position()) <= kFuseRange) {
                if (ShockBotAudio* a = _shockAudio.Get()) a->PlayBombBlast();
                CurrentState = ShockStates::Explode;
                _inExplosion = true;
            }
            break;
        }
        case ShockStates::Explode: break;
    }
}

// The fuse burns only on standing, unfrozen frames, so a bot knocked limp resumes it on its feet.
void ShockBotBehaviour::BurnFuse(float dt) {
    SetPose(0, 0);
    if (eng::Animator* a = _animator.Get()) a->SetBool("Explosion", true);
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    eng::FeedbackPlayer* fuse = _explosionPlayer.Get();
    if (fuse && !fuse->IsPlaying()) fuse->Play();
    // The setting itself is the countdown: it loses 0.05 per second, so from 0.2 it reads 0.1
    // after 2 s, and a larger starting value burns longer. The same number becomes the flash delay
    // below.
    _explosionDelay -= 0.05f * dt;
    if (_explosionDelay <= 0.015f) {
        Explode();
        return;
    }
    if (fuse)
        for (eng::FeedbackStep& step : fuse->Steps)
            if (step.Kind == eng::FeedbackKind::Material) step.RepeatDelay = _explosionDelay;
}

void ShockBotBehaviour::SetTarget(eng::Transform* target, Health* /*targetHealth*/) {
    if (_inExplosion) return;
    // Only a bot without a target gets the siren and the wind-up; one given another target while
    // winding up skips the rest of the 2 s and runs.
    if (!Target) {
        CurrentState = ShockStates::FindTarget;
        _prepareAgression = 0;
        if (eng::Animator* a = _animator.Get()) a->SetTrigger("Agro Position");
        if (ShockBotAudio* a = _shockAudio.Get()) a->PlayAgroAlarm();
    } else {
        CurrentState = ShockStates::FollowTarget;
        _prepareAgression = 0;
    }
    Target = target;
}

void ShockBotBehaviour::ApplyAggression(DamageSource source) {
    if (source != DamageSource::Player || _inExplosion) return;
    eng::Transform* body = nullptr;
    Health* health = nullptr;
    if (FindPlayer(true, body, health)) SetTarget(body, health);
}
