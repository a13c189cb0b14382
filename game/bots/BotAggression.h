#pragma once
// Whom a humanoid bot fights. Targeting only for now: setting a target turns the bot's decisions
// to Aggressive; the shot itself comes with the bots' shooting.
#include "engine/core/Component.h"

class BotStates;

class BotAggression : public eng::Component {
    ENG_COMPONENT(BotAggression, eng::Component)
public:
    static void Describe(eng::Schema<BotAggression>& s);

    eng::Ref<eng::Transform> Target;
    bool InShootingPosition = false;  // a shot is under way
    float AdditiveDamage = 1;

    void SetTarget(eng::Transform* target);
    void PrepareToShoot();
    bool IsPreparingToShoot() const { return _preparing; }

protected:
    void OnCreate() override;

private:
    eng::Ref<BotStates> _states;
    bool _preparing = false;
};
