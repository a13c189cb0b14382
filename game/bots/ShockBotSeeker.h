#pragma once
// The trigger around a shock bot: a humanoid bot that comes in and the shock bot turn on each
// other; a follower that comes in attacks the shock bot, which pays it no heed. While a re-check
// is asked for (about 0.1 s) bots already inside count as coming in again.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class Health;
class ShockBotBase;

class ShockBotSeeker : public eng::Component {
    ENG_COMPONENT(ShockBotSeeker, eng::Component)
public:
    static void Describe(eng::Schema<ShockBotSeeker>& s);

    void RecheckTriggers() { _recheckTrigger = true; }
    void StopRecheck() { _recheckTrigger = false; }
    bool Rechecking() const { return _recheckTrigger; }

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;

private:
    bool Humanoid(eng::Collider& other);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<ShockBotBase> _behaviour;
    eng::Ref<eng::Collider> _collider;
    // State
    bool _recheckTrigger = false;
};
