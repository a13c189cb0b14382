#pragma once
// Hit points of everything that can be damaged: the player, bots, bosses, props, explosives.
// Hitters find the Health in the collider's parents and call it; it raises notifications in a
// fixed order that the death sequence, bots, bosses, UI bars and scene hooks follow.
// Arithmetic saturates at the int limits, so Kill on a body far below zero stays at the floor.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/damage/DamageSource.h"
#include "game/core/damage/IPublicValue.h"

class Health : public eng::Component, public IPublicValue<int> {
    ENG_COMPONENT(Health, eng::Component)
public:
    static void Describe(eng::Schema<Health>& s);

    // Settings (HP is also the live value)
    int HP = 100;
    eng::Ref<eng::Transform> Center;
    bool IsCombat = false;
    bool IsStunned = false;

    // State
    int TotalHP = 0;
    bool IsDead = false;
    eng::Ref<Health> DamageSourceHealth;
    eng::Vector3 DamageSourcePoint{0, 0, 0};

    // Notifications
    eng::Event<> OnDamaged;
    eng::Event<> OnHealed;
    eng::Event<eng::Vector3, eng::Vector3, eng::Transform*> OnDamagedPoint;
    eng::Event<eng::Vector3, eng::Vector3, eng::Transform*> OnCritDamagedPoint;
    eng::Event<> OnDeath;
    eng::Event<> OnFastDeath;
    eng::Event<DamageSource> OnDamagedSource;
    eng::Event<> OnReset;
    // Center of the body hit and the body, for every hit reported as the player's.
    static eng::Event<eng::Transform*, Health*> OnPlayerHitMe;

    // IPublicValue<int>: the value is HP; the notification carries the per-mille fill.
    int Value() const override { return HP; }
    eng::Event<int>& OnValueChanged() override { return _onValueChanged; }
    void SetOnValueChanged(const eng::Event<int>& e) override { _onValueChanged = e; }

    virtual void ApplyDamage(int damage);
    virtual void TakeDamageHandler();
    virtual void DeathHandler();
    virtual void ResetHP();

    void Heal(int amount);
    void SetTotalHP(int total) { TotalHP = total; }
    void DamagePoint(eng::Vector3 point, eng::Vector3 normal, eng::Transform* hit);
    void DamageCritPoint(eng::Vector3 point, eng::Vector3 normal, eng::Transform* hit);
    void SetDamageSource(DamageSource source, eng::Vector3 sourcePoint);
    void SetDamageSourceHealth(Health* source) { DamageSourceHealth = source; }
    void Kill();
    void KillNow();
    void SetInvul(bool invul) { _isInvul = invul; }
    void SetInvul(float seconds);
    void SetStunned(bool stunned) { IsStunned = stunned; }
    bool IsInvul() const { return _isInvul; }

    // HP × 1000 / TotalHP through a wide intermediate, clamped to int; 0 when TotalHP is 0.
    int PerMille() const;

protected:
    void OnCreate() override;
    void OnEnable() override;

    // Clamps a wide result to the int range, so hit-point sums never wrap.
    static int Saturate(int64_t v);

    bool _isInvul = false;
    eng::Event<int> _onValueChanged;

private:
    eng::Routine InvulFor(float seconds);
};
