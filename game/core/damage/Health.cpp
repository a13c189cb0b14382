/*
 * Changes hit points and tells listeners about it. ApplyDamage subtracts, raises the new fill,
 * then goes to DeathHandler at zero or below and to TakeDamageHandler otherwise. IsDead lets
 * OnDeath be raised once per life, and ResetHP starts a new life. The virtual methods let a
 * subclass change a step while Kill and OnEnable still reach it.
 */
#include "game/core/damage/Health.h"

#include <algorithm>
#include <limits>

eng::Event<eng::Transform*, Health*> Health::OnPlayerHitMe;

void Health::Describe(eng::Schema<Health>& s) {
    s.Field("HP", &Health::HP, "starting and maximum hit points")
        .Field("Center", &Health::Center, "point that aims and announcements use for this body")
        .Field("IsCombat", &Health::IsCombat, "bosses may pick this body as a target")
        .Field("_isInvul", &Health::_isInvul, "starts invulnerable")
        .Field("IsStunned", &Health::IsStunned, "starts stunned")
        .Op("ApplyDamage", &Health::ApplyDamage)
        .Op("Heal", &Health::Heal)
        .Op("SetTotalHP", &Health::SetTotalHP)
        .Op("ResetHP", &Health::ResetHP)
        .Op("Kill", &Health::Kill)
        .Op("KillNow", &Health::KillNow)
        .Op("SetInvul", static_cast<void (Health::*)(bool)>(&Health::SetInvul))
        .Op("SetStunned", &Health::SetStunned);
}

void Health::OnCreate() { TotalHP = HP; }

// Pooled bodies come back full and alive every time they are taken again.
void Health::OnEnable() {
    // TotalHP is 0 until OnCreate has copied HP into it; a reset before that would wipe the
    // starting hit points.
    if (TotalHP > 0) ResetHP();
}

int Health::Saturate(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, lo, hi));
}

int Health::PerMille() const {
    if (TotalHP == 0) return 0;
    // 50 of 200 gives 250. A body below zero gives a negative fill: -20 of 100 is -200.
    return Saturate(static_cast<int64_t>(HP) * 1000 / TotalHP);
}

void Health::ApplyDamage(int damage) {
    if (_isInvul) return;
    HP = Saturate(static_cast<int64_t>(HP) - damage);
    _onValueChanged.Raise(PerMille());
    if (HP <= 0) DeathHandler();
    else TakeDamageHandler();
}

void Health::TakeDamageHandler() {
    OnDamaged.Raise();
    // A survived hit raises the fill twice, before and after OnDamaged, so a change made by an
    // OnDamaged listener is reported too.
    _onValueChanged.Raise(PerMille());
}

void Health::DeathHandler() {
    // Later hits on a dead body still lower HP, but OnDeath is not raised again.
    if (IsDead) return;
    IsDead = true;
    OnDeath.Raise();
}

void Health::ResetHP() {
    IsDead = false;
    HP = TotalHP;
    _onValueChanged.Raise(PerMille());
    OnReset.Raise();
}

void Health::Heal(int amount) {
    // Capped at the maximum: 90 of 100 healed by 25 gives 100. IsDead is untouched, so healing
    // does not revive.
    HP = std::min(TotalHP, Saturate(static_cast<int64_t>(HP) + amount));
    OnHealed.Raise();
    _onValueChanged.Raise(PerMille());
}

void Health::DamagePoint(eng::Vector3 point, eng::Vector3 normal, eng::Transform* hit) {
    OnDamagedPoint.Raise(point, normal, hit);
}

void Health::DamageCritPoint(eng::Vector3 point, eng::Vector3 normal, eng::Transform* hit) {
    OnCritDamagedPoint.Raise(point, normal, hit);
}

void Health::SetDamageSource(DamageSource source, eng::Vector3 sourcePoint) {
    // Stored before the events, so their listeners can read where the hit came from.
    DamageSourcePoint = sourcePoint;
    OnDamagedSource.Raise(source);
    if (source == DamageSource::Player) OnPlayerHitMe.Raise(Center.Get(), this);
}

// Goes through ApplyDamage so invulnerability, armor and subclass overrides still apply.
void Health::Kill() {
    OnFastDeath.Raise();
    ApplyDamage(std::numeric_limits<int>::max());
    _onValueChanged.Raise(0);
}

void Health::KillNow() {
    OnFastDeath.Raise();
    // Bypasses ApplyDamage, and with it invulnerability and armor: 100 hit points become
    // -2147483547.
    HP = Saturate(static_cast<int64_t>(HP) - std::numeric_limits<int>::max());
    _onValueChanged.Raise(PerMille());
    DeathHandler();
}

// Overlapping periods are not merged: the first to end clears the flag.
void Health::SetInvul(float seconds) { StartRoutine(InvulFor(seconds)); }

eng::Routine Health::InvulFor(float seconds) {
    _isInvul = true;
    co_await eng::WaitSeconds{seconds};
    _isInvul = false;
}
