#pragma once
// Turns hard contacts into damage: a thrown crate striking a bot's limb, a bot flung into a wall.
// Damage is the contact's total impulse times the scaler, above a minimum impulse; lighter
// contacts only play the hit feedback, scaled by the impulse.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/core/damage/Health.h"

class ImpulseDamageReceiver : public eng::Component {
    ENG_COMPONENT(ImpulseDamageReceiver, eng::Component)
public:
    static void Describe(eng::Schema<ImpulseDamageReceiver>& s);

    // Settings
    eng::Ref<Health> _helath;
    float _minImpulse = 100;
    float _damageScaler = 0.1f;
    float impactPlayerMult = 0;
    eng::Ref<eng::FeedbackPlayer> _onHitPlayer;  // optional

    // The damage an impulse of magnitude m deals: m × scaler, truncated, when m is above the minimum.
    int DamageFor(float m) const;
    // One contact of the given total impulse magnitude.
    void Receive(float m);

    void OnCollisionEnter(const eng::Collision& collision) override;

protected:
    void OnCreate() override { _t = &transform(); }

private:
    eng::Ref<eng::Transform> _t;
};
