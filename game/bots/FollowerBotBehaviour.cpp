/*
 * Keeps a follower's state, friendship clock and targets, driven by events from the player's hits
 * and death, the follower's own health and the global freezer. Damage from the player leads to
 * Agress, SetFriendly to FollowPlayer, and the end of the friendship clock to Patrol. The clock,
 * turning and walking helpers do nothing by themselves: a derived class has to call them with its
 * frame time.
 */
#include "game/bots/FollowerBotBehaviour.h"

#include "engine/core/World.h"
#include "game/arsenal/ToolGun.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMovement.h"
#include "game/core/GlobalFreezer.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/WeaponController.h"

void FollowerBotBehaviour::Describe(eng::Schema<FollowerBotBehaviour>& s) {
    s.Field("_friendlyOnStart", &FollowerBotBehaviour::_friendlyOnStart,
            "seconds of friendship from the start, without the warp behind the player; 0: none")
        .Op("Freeze", &FollowerBotBehaviour::Freeze)
        .Op("Unfreeze", &FollowerBotBehaviour::Unfreeze)
        .Op("SetFriendly", static_cast<void (FollowerBotBehaviour::*)()>(&FollowerBotBehaviour::SetFriendly))
        .Op("SetFriendlyFor", static_cast<void (FollowerBotBehaviour::*)(float)>(&FollowerBotBehaviour::SetFriendly))
        .Op("ResetFriendly", &FollowerBotBehaviour::ResetFriendly)
        .Op("ResetBehaviour", &FollowerBotBehaviour::ResetBehaviour)
        .Op("ResetFriendlyTarget", &FollowerBotBehaviour::ResetFriendlyTarget);
}

// ---- lifecycle ----

void FollowerBotBehaviour::OnCreate() {
    BotHealth = GetComponent<::BotHealth>();
    // Hooked for the whole life of the component and not in OnEnable: Freeze disables it, and a
    // hook released in OnDisable would never hear the Unfreeze.
    GlobalFreezer::OnFreeze.Add(this, &FollowerBotBehaviour::Freeze);
    GlobalFreezer::OnUnfreeze.Add(this, &FollowerBotBehaviour::Unfreeze);
}

void FollowerBotBehaviour::OnStart() {
    // The qualified call below bypasses any override of SetFriendly, so what a derived class adds
    // to befriending does not happen here.
    if (_friendlyOnStart > 0) {
        // A friend placed in the scene walks up to the player from where it stands.
        FollowerBotBehaviour::SetFriendly();
        // The clock counts from 1, so the end is moved by one as well: 10 s of friendship runs
        // from 1 to 11.
        _friendlyTimer = 1;
        _friendshipMaxTime = _friendlyOnStart + 1;
    }
    // A freeze that began before this follower existed raised its event too early to be heard, so
    // the flag is checked too.
    if (GlobalFreezer::IsFreezed) Freeze();
}

void FollowerBotBehaviour::OnEnable() {
    // The player is looked up afresh at each enable, so nothing is kept from a player that has
    // since gone.
    _player = nullptr;
    _playerHealth = nullptr;
    _playerWeapon = nullptr;
    if (CharacterPuppet* puppet = eng::World::Get().FindObjectOfType<CharacterPuppet>(true)) {
        _player = &puppet->transform();
        if (Health* h = puppet->GetComponentInParent<Health>(true)) {
            _playerHealth = h;
            h->OnDeath.Add(this, &FollowerBotBehaviour::ResetBehaviour);
            _subscribedPlayerDeath = true;
        }
        _playerWeapon = puppet->GetComponentInParent<WeaponController>(true);
    }
    Health::OnPlayerHitMe.Add(this, &FollowerBotBehaviour::OnPlayerShoot);
    if (::BotHealth* h = BotHealth.Get()) {
        h->OnDeath.Add(this, &FollowerBotBehaviour::Death);
        h->OnDamagedSource.Add(this, &FollowerBotBehaviour::GetDamage);
    }
}

void FollowerBotBehaviour::OnDisable() {
    if (Health* h = _playerHealth.Get(); h && _subscribedPlayerDeath)
        h->OnDeath.Remove(this, &FollowerBotBehaviour::ResetBehaviour);
    _subscribedPlayerDeath = false;
    Health::OnPlayerHitMe.Remove(this, &FollowerBotBehaviour::OnPlayerShoot);
    if (::BotHealth* h = BotHealth.Get()) {
        h->OnDeath.Remove(this, &FollowerBotBehaviour::Death);
        h->OnDamagedSource.Remove(this, &FollowerBotBehaviour::GetDamage);
    }
}

void FollowerBotBehaviour::OnDestroy() {
    GlobalFreezer::OnFreeze.Remove(this, &FollowerBotBehaviour::Freeze);
    GlobalFreezer::OnUnfreeze.Remove(this, &FollowerBotBehaviour::Unfreeze);
    // The subscription to the target's death is not dropped in OnDisable, so it has to be released
    // here.
    if (Health* h = _targetHealth.Get()) h->OnDeath.Remove(this, &FollowerBotBehaviour::ResetFriendlyTarget);
}

// ---- freeze ----

void FollowerBotBehaviour::Freeze() {
    if (::BotHealth* h = BotHealth.Get()) h->SetInvul(true);
    SetEnabled(false);
}

void FollowerBotBehaviour::Unfreeze() {
    if (::BotHealth* h = BotHealth.Get()) h->SetInvul(false);
    SetEnabled(true);
}

// ---- friendship ----

void FollowerBotBehaviour::SetFriendly() {
    IsBefriended = true;
    CurrentState = FollowerStates::FollowPlayer;
    // TickFriendship ignores a clock below 1, so a friendship made this way has no time limit.
    _friendlyTimer = 0;
    OnFriended.Raise(this);
}

void FollowerBotBehaviour::SetFriendly(float time) {
    // This must come first, because it sets the clock to 0 and the next line starts it.
    SetFriendly();
    _friendlyTimer = 1;
    _friendshipMaxTime = time + 1;
}

// Moves the clock of a timed friendship to its end; the next TickFriendship then raises
// OnUnfriended and changes the state.
void FollowerBotBehaviour::ResetFriendly() {
    if (IsBefriended) _friendlyTimer = _friendshipMaxTime;
}

void FollowerBotBehaviour::TickFriendship(float dt) {
    if (_friendlyTimer < 1) return;
    _friendlyTimer += dt;
    // The clock is left past its end. Leaving FollowPlayer is what keeps a caller that ticks only
    // in that state from raising OnUnfriended again.
    if (_friendshipMaxTime <= _friendlyTimer) {
        OnUnfriended.Raise(this);
        IsBefriended = false;
        CurrentState = FollowerStates::Patrol;
    }
}

void FollowerBotBehaviour::WarpBehindPlayer(BotMovement* movement) {
    eng::Transform* p = _player.Get();
    if (!p || !movement) return;  // no player: the friend stays where it is
    movement->Warp(p->Position() - 3.0f * p->Forward());
}

// ---- hostility and targets ----

void FollowerBotBehaviour::GetDamage(DamageSource source) {
    // A follower that is already attacking keeps its target, and a friend forgives the player's
    // hits.
    if (CurrentState != FollowerStates::Agress && source == DamageSource::Player && !IsBefriended)
        if (eng::Transform* p = _player.Get()) SetAgression(p);
}

void FollowerBotBehaviour::SetAgression(eng::Transform* target) {
    _agressionTarget = target;
    CurrentState = FollowerStates::Agress;
}

// Also runs when the player dies: a hostile or idle follower heads home, while a friend keeps its
// state.
void FollowerBotBehaviour::ResetBehaviour() {
    if (!IsBefriended) CurrentState = FollowerStates::ReturnToSpawn;
}

void FollowerBotBehaviour::OnPlayerShoot(eng::Transform* target, Health* health) {
    // Hits made with the tool gun do not count as attacks, so they change neither the target nor
    // the death subscription.
    if (WeaponController* w = _playerWeapon.Get())
        if (dynamic_cast<ToolGun*>(w->Weapon.Get())) return;
    // The player may hit this very follower, which must not become its own target.
    if (target != &transform()) SetFriendlyShootTarget(target);
    if (!health) return;
    // One death subscription for the health last hit: sustained fire must not pile them up.
    if (health != _targetHealth.Get()) {
        if (Health* old = _targetHealth.Get()) old->OnDeath.Remove(this, &FollowerBotBehaviour::ResetFriendlyTarget);
        health->OnDeath.Add(this, &FollowerBotBehaviour::ResetFriendlyTarget);
    }
    _targetHealth = health;
}

void FollowerBotBehaviour::SetFriendlyShootTarget(eng::Transform* target) {
    // Only a friend takes the target, though OnPlayerShoot follows the victim's health either way.
    if (IsBefriended) _friendlyShootTarget = target;
}

// Runs as the target's death handler and unsubscribes itself. Clearing _targetHealth lets a later
// hit on the same health subscribe again.
void FollowerBotBehaviour::ResetFriendlyTarget() {
    _friendlyShootTarget = nullptr;
    if (Health* h = _targetHealth.Get()) h->OnDeath.Remove(this, &FollowerBotBehaviour::ResetFriendlyTarget);
    _targetHealth = nullptr;
}

// ---- turning ----

void FollowerBotBehaviour::TurnToward(eng::Vector3 point, float dt) {
    // Height is dropped so the follower stays upright; a point straight above or below leaves no
    // direction and is ignored.
    const eng::Vector3 to = Flat(point - transform().Position());
    if (eng::SqrMagnitude(to) < 1e-10f) return;
    // Each call covers a share of the angle that is left: at a dt of 0.02 s that is a tenth, so
    // the turn slows as it nears the goal.
    transform().SetRotation(eng::Slerp(transform().Rotation(), eng::LookRotation(to, eng::Vec3Up), 5 * dt));
}

float FollowerBotBehaviour::KeepUpWithPlayer(eng::Transform& player, BotMovement& move, float dt) {
    // Height counts in this distance. At 8 m the follower walks at speed 6; at exactly 7 m it
    // already stands.
    if (eng::Distance(transform().Position(), player.Position()) > kFollowDistance) {
        move.MoveTo(&player);
        move.SetSpeed(6);
        return 1;
    }
    // Only the speed stops the walk; the destination given earlier is not touched.
    move.SetSpeed(0);
    TurnToward(player.Position(), dt);
    return 0;
}

void FollowerBotBehaviour::TurnToIdleFacing(float dt) {
    const eng::Vector3 p = transform().Position();
    // The facing depends on where the follower stands: at x = 10, z = 5 it is (-90, 0, 5), almost
    // straight along negative x. It vanishes at x = 100, z = 0, where the rotation is left alone.
    const eng::Vector3 facing{p.x - 100, 0, p.z};
    if (eng::SqrMagnitude(facing) < 1e-10f) return;
    transform().SetRotation(eng::Slerp(transform().Rotation(), eng::LookRotation(facing, eng::Vec3Up), 5 * dt));
}
