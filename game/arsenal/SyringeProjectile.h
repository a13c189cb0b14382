#pragma once
// The syringe gun's dart. A flight ends in the pool 2 s after the launch unless the dart strikes
// a bot limb: then it stops, sticks and hands its kind to the bot's applier, which lets it go
// when the effect ends (it falls and goes back to the pool 2 s later). A stuck dart rides on its
// limb by following the limb's pose rather than as its child, so a bot destroyed with darts in it
// cannot take pooled darts with it; a dart whose limb is gone falls off by itself. A fast dart
// checks the path of each physics step ahead, so it cannot fly through a thin limb.
#include "engine/core/Component.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/arsenal/SyringeManager.h"

class RagdollPart;

class SyringeProjectile : public DefaultDirectionalRocket {
    ENG_COMPONENT(SyringeProjectile, DefaultDirectionalRocket)
public:
    static void Describe(eng::Schema<SyringeProjectile>& s);
    static constexpr float kFlightTime = 2.0f;

    SyringeType Kind = SyringeType::HealthBoost;  // "Type" is every component's type lookup
    int Level = 1;

    void SetType(SyringeType type) { Kind = type; }
    void SetLevel(int level) { Level = level; }
    void Launch(eng::Vector3 direction, float speed) override;
    void Unstick();
    void Delete();

    bool IsUsed() const { return _isUsed; }
    bool IsStuck() const { return static_cast<bool>(_stuckTo); }
    RagdollPart* StuckTo() const { return _stuckTo.Get(); }

    void OnCollisionEnter(const eng::Collision& collision) override;

protected:
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    bool TryStick(eng::Collider* other, const eng::Vector3* at);
    void Follow();

    bool _isUsed = false;
    eng::Ref<RagdollPart> _stuckTo;
    eng::Vector3 _localPosition{0, 0, 0};
    eng::Quaternion _localRotation = eng::QuatIdentity();
};
