/*
 * Steps the bot's fight once a frame as a state machine over CurrentState, which SetTarget drives
 * from outside. A first target starts FindTarget, the wind-up leads to FollowTarget, and there the
 * distance decides each frame between chasing and shooting. ResetTarget, also called by the
 * target's death, leaves CurrentState alone; the FollowTarget branch later finds the handle empty,
 * goes Idle and asks the seeker to offer the bots inside again.
 */
#include "game/bots/ShockBotMachinegun.h"

#include "engine/core/Time.h"
#include "game/bots/BotAudio.h"
#include "game/bots/BotMovement.h"
#include "game/bots/ShockBotAudio.h"
#include "game/bots/ShockBotGun.h"
#include "game/bots/ShockBotSeeker.h"
#include "game/core/damage/Health.h"

void ShockBotMachinegun::Describe(eng::Schema<ShockBotMachinegun>& s) {
    s.Field("_gun", &ShockBotMachinegun::_gun, "the spinning gun")
        .Field("_seeker", &ShockBotMachinegun::_seeker, "the trigger that finds humanoid bots around")
        .Field("_capsuleCollider", &ShockBotMachinegun::_capsuleCollider, "body collider, off while limp")
        .Op("ResetTarget", &ShockBotMachinegun::ResetTarget);
}

// The event keeps a link to this object, so the subscription has to go before the bot does, or a
// later death would call into a destroyed bot.
void ShockBotMachinegun::OnDestroy() {
    if (Health* h = _subscribedHealth.Get()) h->OnDeath.Remove(this, &ShockBotMachinegun::ResetTarget);
    ShockBotBase::OnDestroy();
}

void ShockBotMachinegun::ShootPosition(bool on) {
    if (eng::Animator* a = _animator.Get()) a->SetBool("ShootPosition", on);
}

void ShockBotMachinegun::Recheck() {
    if (ShockBotSeeker* s = _seeker.Get()) s->RecheckTriggers();
}

void ShockBotMachinegun::OnFrame() {
    if (!BeginFrame()) return;
    const float dt = eng::Time::DeltaTime();
    BotMovement* move = _movement.Get();
    EaseMovement(dt);
    switch (CurrentState) {
        case ShockStates::Idle:
        case ShockStates::Run:
        case ShockStates::Explode:
            SetPose(0, 0);
            ShootPosition(false);
            break;
        case ShockStates::FindTarget:
            if (move) move->Deactivate();
            SetPose(0, 0);
            ShootPosition(false);
            _prepareAgression += dt;
            // With frames of 0.5 s the sum reads 0.5, 1, 1.5 and then 2, which is no longer below
            // kWindUp, so the fourth frame falls through and already chases or shoots.
            if (_prepareAgression < kWindUp) break;
            _prepareAgression = 0;
            CurrentState = ShockStates::FollowTarget;
            [[fallthrough]];
        case ShockStates::FollowTarget: {
            eng::Transform* target = Target.Get();
            if (!target) {
                CurrentState = ShockStates::Idle;
                ShootPosition(false);
                Recheck();
                break;
            }
            if (eng::Distance(transform().Position(), target->Position()) > kShootRange) {
                if (move) {
                    // The wind-up and the shooting branch deactivate the movement, so it is
                    // activated again before it gets a destination.
                    move->Activate();
                    SetPose(1, kSpeed);
                    move->MoveTo(target);
                }
                ShootPosition(false);
                if (BotAudio* a = _botAudio.Get()) a->PlayStepClip(0.2f);
            } else {
                if (move) move->Deactivate();
                SetPose(0, 0);
                ShootPosition(true);
                if (ShockBotGun* g = _gun.Get()) g->Shoot(target, TargetHealth.Get());
                TurnToward(target->Position(), dt);
            }
            break;
        }
    }
}

void ShockBotMachinegun::SetTarget(eng::Transform* target, Health* targetHealth) {
    if (!Target) {
        CurrentState = ShockStates::FindTarget;
        _prepareAgression = 0;
        if (eng::Animator* a = _animator.Get()) a->SetTrigger("Agro Position");
        if (ShockBotAudio* a = _shockAudio.Get()) a->PlayAgroAlarm();
        // One subscription at a time: a bot re-targeted after a death must not pile them up.
        if (targetHealth && targetHealth != _subscribedHealth.Get()) {
            // The subscription outlives ResetTarget, so the same health coming back is not added
            // twice, while a different one replaces it.
            if (Health* old = _subscribedHealth.Get()) old->OnDeath.Remove(this, &ShockBotMachinegun::ResetTarget);
            targetHealth->OnDeath.Add(this, &ShockBotMachinegun::ResetTarget);
            _subscribedHealth = targetHealth;
        }
    } else {
        // A call while a target is held, even for the same one, skips the alarm and whatever is
        // left of the wind-up.
        CurrentState = ShockStates::FollowTarget;
        _prepareAgression = 0;
    }
    Target = target;
    TargetHealth = targetHealth;
}

void ShockBotMachinegun::ResetTarget() {
    Target = nullptr;
    TargetHealth = nullptr;
    ShootPosition(false);
}

void ShockBotMachinegun::ApplyAggression(DamageSource source) {
    if (source == DamageSource::Player) {
        eng::Transform* body = nullptr;
        Health* health = nullptr;
        if (FindPlayer(false, body, health)) SetTarget(body, health);
    }
    // There is still no target here when the damage came from elsewhere or FindPlayer found
    // nobody; the seeker then offers the bots already inside.
    if (!Target) Recheck();
}

void ShockBotMachinegun::DeactivateWithRagdoll() {
    ShockBotBase::DeactivateWithRagdoll();
    if (eng::Collider* c = _capsuleCollider.Get()) c->SetEnabled(false);
}

void ShockBotMachinegun::ReturnDelayed() {
    ShockBotBase::ReturnDelayed();
    // The base call comes first and IsActive is read after it; while that is still false the
    // collider stays off.
    if (IsActive)
        if (eng::Collider* c = _capsuleCollider.Get()) c->SetEnabled(true);
}
