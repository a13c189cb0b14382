#pragma once
// Keeps the puppet on its feet until it is hit hard: standing, it follows the pose fully pinned
// and soft hits only loosen the pins; a strong impact, or the hips pushed too far from the pose,
// unpins it (balance lost). Lying still long enough it gets up, prone or supine by which way the
// hips face, regaining its pins over the get-up time. A frozen puppet (limp in a long fall) keeps
// its balance until it lives again or dies. The player's mover moves only while this stands.
#include "engine/puppet/PuppetBehaviour.h"

namespace eng {

enum class BalanceState { Standing = 0, Unpinned = 1, GettingUp = 2 };

template <>
struct EnumNames<BalanceState> {
    static constexpr const char* kNames[] = {"Standing", "Unpinned", "GettingUp"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

class BalanceBehaviour : public PuppetBehaviour {
    ENG_COMPONENT(BalanceBehaviour, PuppetBehaviour)
public:
    static void Describe(Schema<BalanceBehaviour>& s);

    // Settings
    int collisionLayers = -1;          // layers whose bodies can knock the puppet
    float collisionThreshold = 5;      // impulses below this are ignored (N s)
    float knockOutImpulse = 60;        // an impulse of this much loses balance at once
    float collisionResistance = 100;   // impulse that takes a muscle's pin from 1 to 0
    float regainPinSpeed = 1;          // per second, while standing
    float knockOutDistance = 0.5f;     // hips this far from the pose lose balance
    float unpinnedMuscleWeight = 0.3f; // muscle multiplier while unpinned
    bool canGetUp = true;
    float minUnpinnedTime = 1.5f;      // seconds down before getting up
    float maxGetUpVelocity = 0.4f;     // the hips must be this slow to get up
    float getUpTime = 1.5f;            // seconds to regain the pins
    int groundLayers = -1;             // where the target root is put when getting up
    PuppetEvent onLoseBalance;
    PuppetEvent onGetUpProne;
    PuppetEvent onGetUpSupine;
    PuppetEvent onRegainBalance;

    // Run-time state
    BalanceState State() const { return _state; }
    bool IsStanding() const { return _state == BalanceState::Standing; }
    bool LastGetUpSupine() const { return _supine; }
    Event<BalanceState> OnStateChanged;

    void LoseBalance();
    // Starts getting up now when the puppet is alive and down.
    void GetUp();

protected:
    void OnInitiate() override;
    void OnActivate() override;
    void OnBehaviourPhysicsStep(float dt) override;
    void OnResurrection() override;
    void OnMuscleReconnected(Muscle& m) override;
    void OnMuscleCollision(int muscle, const Collision& c) override;
    bool WantsMuscleCollisions() const override;

private:
    void SetBalanceState(BalanceState s);
    void SetMultipliers(float pin, float muscle);
    BalanceState _state = BalanceState::Standing;
    float _timer = 0;
    bool _supine = false;
    bool _everActive = false;
};

}  // namespace eng
