#pragma once
// A kinematic body on a standing humanoid bot: the player's body bumping into it knocks the bot
// down for 3 s. Shock bots read its references to find bots.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

class BotBehaviour;
class BotAggression;
class BotHealth;

class BotHitRigidbody : public eng::Component {
    ENG_COMPONENT(BotHitRigidbody, eng::Component)
public:
    static void Describe(eng::Schema<BotHitRigidbody>& s);

    ::BotBehaviour* Behaviour() const;
    BotAggression* Agression() const;
    BotHealth* Health() const;

    void Activate();
    void Deactivate();
    void OnCollisionEnter(const eng::Collision& collision) override;

protected:
    void OnStart() override;

private:
    // Settings
    eng::Ref<::BotBehaviour> _behaviour;
    eng::Ref<BotAggression> _aggression;
    eng::Ref<BotHealth> _botHealth;
    // State
    eng::Ref<eng::Rigidbody> _rigidbody;
};
