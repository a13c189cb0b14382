#pragma once
// The sphere around a shock bot that finds bots: a humanoid bot that comes in and the shock bot
// turn on each other; a follower that comes in attacks the shock bot, which pays it no heed.
// While a re-check is asked for (about 0.1 s) bots already inside count as coming in again.
// It looks for the bots' hit bodies with a sphere query each physics step instead of a trigger
// volume, so that gun rays and aim probes, which hit triggers, never stop on it.
#include <array>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class Health;
class ShockBotBase;

class ShockBotSeeker : public eng::Component {
    ENG_COMPONENT(ShockBotSeeker, eng::Component)
public:
    static void Describe(eng::Schema<ShockBotSeeker>& s);
    static constexpr int kMaxInside = 16;

    void RecheckTriggers() { _recheckTrigger = true; }
    void StopRecheck() { _recheckTrigger = false; }
    bool Rechecking() const { return _recheckTrigger; }
    float Radius() const;

protected:
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    void Enter(eng::Collider& other);
    void Stay(eng::Collider& other);
    bool Humanoid(eng::Collider& other);

    // Settings
    eng::Ref<Health> _health;
    eng::Ref<ShockBotBase> _behaviour;
    eng::Ref<eng::Collider> _collider;  // a sphere (kept off) whose scaled radius is the reach
    int _seekMask = 1 << 10;            // the bots' hit bodies
    // State
    bool _recheckTrigger = false;
    std::array<eng::Collider*, kMaxInside> _found{};
    std::array<eng::Ref<eng::Collider>, kMaxInside> _inside{};
    int _insideCount = 0;
};
