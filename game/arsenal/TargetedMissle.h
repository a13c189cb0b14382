#pragma once
// A homing missile: flies a curve through four points (out along its nose for a leg as long as
// its launch speed, then round to the target) at the launch speed, paused while the world is
// frozen, and sets off its explosive on arrival. A grab gun catching it stops it where it is.
// Its target marker is taken once per flight and given back once.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/AbstractTargetedProjectile.h"

class TargetedMissle : public AbstractTargetedProjectile {
    ENG_COMPONENT(TargetedMissle, AbstractTargetedProjectile)
public:
    static void Describe(eng::Schema<TargetedMissle>& s);
    // Slowest flight rate: a launch speed of 0 would never arrive.
    static constexpr float kMinSpeed = 0.01f;

    // Settings
    eng::Ref<eng::GameObject> _targetMarkerPrefab;
    eng::Ref<eng::Transform> T;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::FeedbackPlayer> _startPlayer;
    eng::Ref<eng::FeedbackPlayer> _hitPlayer;
    eng::Ref<eng::Component> Activatable;  // an IActivatableWithAlt, activated on arrival

    eng::Event<> OnHit;

    void Launch(eng::Vector3 target, float speed) override;
    void Launch(eng::Vector3 target, float speed, eng::Object* param) override;
    void StopMovement();
    bool Flying() const { return _flight.Running(); }
    const std::array<eng::Vector3, 4>& Trajectory() const { return _trajectory; }
    eng::GameObject* Marker() const { return _targetMarker.Get(); }

    // P0, the inner points of the two legs' quadratic blend, P2.
    static std::array<eng::Vector3, 4> Path(eng::Vector3 p0, eng::Vector3 p1, eng::Vector3 p2);
    static eng::Vector3 Bezier(const std::array<eng::Vector3, 4>& q, float t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine Fly(float rate);
    void ReturnMarker();

    // State
    std::array<eng::Vector3, 4> _trajectory{};
    eng::Ref<eng::GameObject> _targetMarker;
    eng::RoutineHandle _flight;
};
