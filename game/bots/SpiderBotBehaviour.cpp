/*
 * Runs the spider's behaviour as a switch over CurrentState, once a frame. The branches set the
 * walking speed, the aiming pose and _movementValue, which the next frame eases into the legs
 * animator. The two fighting branches share KeepRange, ThrowJavelin and the _attackTime counter.
 * When its own target is gone, the spider goes to FollowPlayer or ReturnToSpawn depending on
 * IsBefriended.
 */
#include "game/bots/SpiderBotBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/bots/AttentionPoints.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMovement.h"
#include "game/bots/ShockBotExplosion.h"
#include "game/core/damage/Explosible.h"

void SpiderBotBehaviour::Describe(eng::Schema<SpiderBotBehaviour>& s) {
    s.Field("_animatorBody", &SpiderBotBehaviour::_animatorBody, "body animator: the throwing pose (optional)")
        .Field("_animatorSpiderLegs", &SpiderBotBehaviour::_animatorSpiderLegs, "legs animator (optional)")
        .Field("_javelinProjectile", &SpiderBotBehaviour::_javelinProjectile, "pooled javelin template")
        .Field("_castBombRange", &SpiderBotBehaviour::_castBombRange, "throwing points, one drawn per throw");
}

void SpiderBotBehaviour::OnCreate() {
    FollowerBotBehaviour::OnCreate();
    _explosion = GetComponent<ShockBotExplosion>();
    _movement = GetComponent<BotMovement>();
    // A draw of 0 waits a full second in range before the first javelin; 1 or more throws on the
    // first frame in range.
    _attackTime = static_cast<float>(eng::Random::Range(0, 4));
}

void SpiderBotBehaviour::Aim(bool on) {
    if (eng::Animator* a = _animatorBody.Get()) a->SetBool("Aim", on);
}

void SpiderBotBehaviour::OnFrame() {
    const float dt = eng::Time::DeltaTime();
    BotMovement* move = _movement.Get();
    if (eng::Animator* a = _animatorSpiderLegs.Get()) {
        const float v = a->GetFloat("Movement");
        // Closes 5 * dt of the gap per frame, a tenth at 0.02 s; the clamp stops a frame longer
        // than 0.2 s from overshooting.
        a->SetFloat("Movement", v + (_movementValue - v) * eng::Clamp01(5 * dt));
    }
    // The branches below and KeepRange use the movement without testing it again.
    if (!move) return;
    AttentionPoints* points = AttentionPoints::Navigation.Get();
    const auto* patrol = points ? &points->SpiderPatrol : nullptr;
    switch (CurrentState) {
        case FollowerStates::Idle:
            Aim(false);
            move->SetSpeed(0);
            _movementValue = 0;
            TurnToIdleFacing(dt);
            break;
        case FollowerStates::ReturnToSpawn: {
            Aim(false);
            move->SetSpeed(3.5f);
            _movementValue = 1;
            // Point 0 serves both as home and as the first patrol stop.
            eng::Transform* home = patrol && !patrol->empty() ? (*patrol)[0].Get() : nullptr;
            if (!home) break;
            move->MoveTo(home);
            if (eng::Distance(transform().Position(), home->Position()) <= kHomeReach) CurrentState = FollowerStates::Idle;
            break;
        }
        case FollowerStates::Patrol: {
            Aim(false);
            move->SetSpeed(3.5f);
            _movementValue = 1;
            if (!patrol || patrol->empty()) break;
            // The index is kept between frames while the list is looked up anew, so a list that
            // has become shorter must not be read past its end.
            if (_currentPatrolPoint >= static_cast<int>(patrol->size())) _currentPatrolPoint = 0;
            eng::Transform* point = (*patrol)[static_cast<size_t>(_currentPatrolPoint)].Get();
            if (!point) break;
            move->MoveTo(point);
            if (eng::Distance(transform().Position(), point->Position()) <= kHomeReach)
                _currentPatrolPoint = (_currentPatrolPoint + 1) % static_cast<int>(patrol->size());
            break;
        }
        case FollowerStates::Agress: {
            eng::Transform* t = _agressionTarget.Get();
            if (!t) {
                CurrentState = IsBefriended ? FollowerStates::FollowPlayer : FollowerStates::ReturnToSpawn;
                break;
            }
            Aim(true);
            // Beyond 10 m the frame ends here, so the counter stands still while the spider closes
            // in and later goes on from its old value.
            if (!KeepRange(t, 7)) break;
            _attackTime += dt;
            if (_attackTime >= 1) {
                _attackTime = 0;
                ThrowJavelin(t->Position());
            }
            TurnToward(t->Position(), dt);
            break;
        }
        case FollowerStates::FollowPlayer: {
            TickFriendship(dt);
            if (eng::Transform* t = _friendlyShootTarget.Get()) {
                if (!KeepRange(t, 7)) break;
                // Unlike in Agress, the pose is raised only once the target is in range.
                Aim(true);
                _attackTime += dt;
                if (_attackTime >= 1) {
                    // Starting the count at, say, 0.3 makes the next throw due after 0.7 s in
                    // range.
                    _attackTime = eng::Random::Range(0.0f, 0.5f);
                    ThrowJavelin(t->Position());
                }
                TurnToward(t->Position(), dt);
                break;
            }
            Aim(false);
            if (eng::Transform* p = _player.Get()) _movementValue = KeepUpWithPlayer(*p, *move, dt);
            break;
        }
    }
}

// Both callers throw only on true. At 12 m it walks closer and returns false; at 9 m it sets the
// speed to 0, stills the legs and returns true. Exactly 10 m counts as in range. The target must
// not be null.
bool SpiderBotBehaviour::KeepRange(eng::Transform* target, float speed) {
    BotMovement* move = _movement.Get();
    const float d = eng::Distance(transform().Position(), target->Position());
    if (d > 10) {
        _movementValue = 1;
        move->MoveTo(target);
        move->SetSpeed(speed);
        return false;
    }
    if (d < 8) {
        _movementValue = 1;
        move->MoveTo(transform().Position() - target->Position());
    } else {
        _movementValue = 0;
    }
    move->SetSpeed(0);
    return true;
}

// Aims at a fixed point, the target's position at the moment of the throw. With no template, no
// throwing points, an empty point or no javelin from the pool nothing flies, though the caller has
// already restarted its counter.
void SpiderBotBehaviour::ThrowJavelin(eng::Vector3 target) {
    TweenProjectile* prefab = _javelinProjectile.Get();
    if (!prefab || _castBombRange.empty()) return;
    const int i = eng::Random::Range(0, static_cast<int>(_castBombRange.size()));
    eng::Transform* from = _castBombRange[static_cast<size_t>(i)].Get();
    if (!from) return;
    TweenProjectile* javelin = eng::ObjectPool::Take(prefab, from->Position(), from->Rotation());
    if (!javelin) return;
    javelin->JavelinMove(from->Position(), kJavelinStartSpeed, target, kJavelinAcceleration);
    Explosible* e = javelin->Explosible_ ? javelin->Explosible_.Get() : javelin->GetComponent<Explosible>();
    // The javelin is pooled and may have served another thrower before, so its owner is written at
    // each throw.
    if (e) e->Owner = BotHealth.Get();
}

// Whatever is switched off here has to be switched on again in Unfreeze.
void SpiderBotBehaviour::Freeze() {
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    if (eng::Animator* a = _animatorBody.Get()) a->SetEnabled(false);
    if (eng::Animator* a = _animatorSpiderLegs.Get()) a->SetEnabled(false);
    FollowerBotBehaviour::Freeze();
}

void SpiderBotBehaviour::Unfreeze() {
    if (BotMovement* m = _movement.Get()) m->Activate();
    if (eng::Animator* a = _animatorBody.Get()) a->SetEnabled(true);
    if (eng::Animator* a = _animatorSpiderLegs.Get()) a->SetEnabled(true);
    FollowerBotBehaviour::Unfreeze();
}

void SpiderBotBehaviour::SetFriendly() {
    FollowerBotBehaviour::SetFriendly();
    WarpBehindPlayer(_movement.Get());
}

// Listeners and the explosion run before Destroy, while the spider and its components still exist.
void SpiderBotBehaviour::Death() {
    if (CurrentState == FollowerStates::FollowPlayer) OnUnfriended.Raise(this);
    if (ShockBotExplosion* e = _explosion.Get()) e->Explode();
    eng::Destroy(&gameObject());
}
