/*
 * Reduces each new collision to the length of its impulse and passes that to Receive. Receive
 * tests damage and feedback separately, so one contact may cause either, both or neither.
 */
#include "game/core/damage/ImpulseDamageReceiver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collision.h"

void ImpulseDamageReceiver::Describe(eng::Schema<ImpulseDamageReceiver>& s) {
    s.Field("_helath", &ImpulseDamageReceiver::_helath, "the health that takes the damage")
        .Field("_minImpulse", &ImpulseDamageReceiver::_minImpulse, "impulses up to this deal nothing")
        .Field("_damageScaler", &ImpulseDamageReceiver::_damageScaler, "damage per unit of impulse")
        .Field("impactPlayerMult", &ImpulseDamageReceiver::impactPlayerMult, "feedback intensity per unit of impulse; 0 plays none")
        .Field("_onHitPlayer", &ImpulseDamageReceiver::_onHitPlayer, "played at the receiver on a contact (optional)");
}

int ImpulseDamageReceiver::DamageFor(float m) const {
    // Written as a negation so that NaN fails it too; an impulse equal to the minimum deals
    // nothing.
    if (!(m > _minImpulse)) return 0;
    const double d = std::trunc(static_cast<double>(m) * static_cast<double>(_damageScaler));
    // A broken contact (NaN, a huge spike) must not wrap into a heal.
    if (!(d == d)) return 0;
    // Clamped while still a double, because converting an out-of-range value to int is undefined.
    // With a scaler of 0.1, an impulse of 259 deals 25.
    return static_cast<int>(std::clamp(d, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void ImpulseDamageReceiver::Receive(float m) {
    if (m > _minImpulse)
        if (Health* h = _helath.Get()) h->ApplyDamage(DamageFor(m));
    const float intensity = m * impactPlayerMult;
    // With a multiplier of 0.01, an impulse of 4 plays nothing, 120 plays at 1.2 and 400 is capped
    // at 1.5.
    if (intensity > 0.05f)
        if (eng::FeedbackPlayer* p = _onHitPlayer.Get()) {
            eng::Transform* t = _t.Get();
            p->Play(t ? t->Position() : transform().Position(), std::min(intensity, 1.5f));
        }
}

void ImpulseDamageReceiver::OnCollisionEnter(const eng::Collision& collision) { Receive(eng::Magnitude(collision.impulse)); }
