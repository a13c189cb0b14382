/*
 * Drives a rocket-firing follower frame by frame. OnFrame eases the walk animation, then acts on
 * CurrentState: the bot rests, walks home, attacks an aggression target, or keeps up with the
 * player as a friend. Hostile and friendly targets both go through Attack, which chases from afar
 * and fires through Shoot when near enough. A state set inside OnFrame is acted on in the next
 * frame.
 */
#include "game/bots/PlagueBotBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/bots/AttentionPoints.h"
#include "game/bots/BotMovement.h"

void PlagueBotBehaviour::Describe(eng::Schema<PlagueBotBehaviour>& s) {
    s.Field("_animator", &PlagueBotBehaviour::_animator, "body animator (optional)")
        .Field("_aim", &PlagueBotBehaviour::_aim, "the launcher's muzzle")
        .Field("_projectile", &PlagueBotBehaviour::_projectile, "rocket template");
}

void PlagueBotBehaviour::OnCreate() {
    FollowerBotBehaviour::OnCreate();
    _movement = GetComponent<BotMovement>();
}

void PlagueBotBehaviour::ShootPosition(bool on) {
    if (eng::Animator* a = _animator.Get()) a->SetBool("ShootPosition", on);
}

void PlagueBotBehaviour::OnFrame() {
    const float dt = eng::Time::DeltaTime();
    BotMovement* move = _movement.Get();
    if (eng::Animator* a = _animator.Get()) {
        const float v = a->GetFloat("Movement");
        // Closes part of the gap each frame: at 0.02 s it is a tenth, so a value at 0 heading for
        // 1 goes 0.1, 0.19. The clamp keeps a frame longer than 0.2 s from overshooting.
        a->SetFloat("Movement", v + (_movementValue - v) * eng::Clamp01(5 * dt));
    }
    if (!move) return;
    switch (CurrentState) {
        case FollowerStates::Idle:
            ShootPosition(false);
            move->SetSpeed(0);
            _movementValue = 0;
            TurnToIdleFacing(dt);
            break;
        case FollowerStates::ReturnToSpawn: {
            ShootPosition(false);
            move->SetSpeed(3.5f);
            _movementValue = 1;
            AttentionPoints* points = AttentionPoints::Navigation.Get();
            // The first patrol point serves as home.
            eng::Transform* home = points && !points->PlaguePatrol.empty() ? points->PlaguePatrol[0].Get() : nullptr;
            if (!home) break;  // no home in this scene: it walks on to where it was going
            move->MoveTo(home);
            if (eng::Distance(transform().Position(), home->Position()) <= kHomeReach) CurrentState = FollowerStates::Idle;
            break;
        }
        case FollowerStates::Agress:
            // With the target gone, a befriended bot goes back to the player and an unfriended one
            // goes home.
            if (eng::Transform* t = _agressionTarget.Get()) Attack(t, dt);
            else CurrentState = IsBefriended ? FollowerStates::FollowPlayer : FollowerStates::ReturnToSpawn;
            break;
        case FollowerStates::FollowPlayer: {
            TickFriendship(dt);
            // A friendly target comes before keeping up with the player.
            if (eng::Transform* t = _friendlyShootTarget.Get()) {
                Attack(t, dt);
                break;
            }
            ShootPosition(false);
            if (eng::Transform* p = _player.Get()) _movementValue = KeepUpWithPlayer(*p, *move, dt);
            break;
        }
        case FollowerStates::Patrol: break;  // keeps its last destination and speed
    }
}

// Uses _movement unchecked: OnFrame returns before its switch when the component is missing.
void PlagueBotBehaviour::Attack(eng::Transform* target, float dt) {
    BotMovement* move = _movement.Get();
    const float d = eng::Distance(transform().Position(), target->Position());
    // Beyond 10 it chases and the shot clock stands still; the time already gathered is kept for
    // when it is near again.
    if (d > 10) {
        _movementValue = 1;
        move->MoveTo(target);
        move->SetSpeed(7);
        ShootPosition(false);
        return;
    }
    if (d < 8) {
        _movementValue = 1;
        move->MoveTo(transform().Position() - target->Position());
    } else {
        _movementValue = 0;
    }
    move->SetSpeed(0);
    ShootPosition(true);
    _attackTime += dt;
    if (_attackTime >= kShotPeriod) {
        // The random head start brings the next shot up to half a second sooner than a full
        // kShotPeriod, so shots are not evenly spaced.
        _attackTime = eng::Random::Range(0.0f, 0.5f);
        Shoot(target->Position());
    }
    TurnToward(target->Position(), dt);
}

void PlagueBotBehaviour::Shoot(eng::Vector3 target) {
    DefaultDirectionalRocket* prefab = _projectile.Get();
    eng::Transform* aim = _aim.Get();
    if (!prefab || !aim) return;
    DefaultDirectionalRocket* rocket = eng::World::Get().Instantiate(prefab, aim->Position(), eng::QuatIdentity());
    // Aims from the muzzle at where the target is now, with no lead. The rocket is spawned
    // unrotated, so its direction comes from this call.
    if (rocket) rocket->Launch(target - aim->Position(), kRocketSpeed);
}

void PlagueBotBehaviour::Freeze() {
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    FollowerBotBehaviour::Freeze();
}

void PlagueBotBehaviour::Unfreeze() {
    if (BotMovement* m = _movement.Get()) m->Activate();
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(true);
    FollowerBotBehaviour::Unfreeze();
}

void PlagueBotBehaviour::SetFriendly() {
    FollowerBotBehaviour::SetFriendly();
    WarpBehindPlayer(_movement.Get());
}

void PlagueBotBehaviour::Death() {
    // Raised before Destroy, as listeners such as FriendBotAttach::Detach read the follower's
    // class.
    if (CurrentState == FollowerStates::FollowPlayer) OnUnfriended.Raise(this);
    eng::Destroy(&gameObject());
}
