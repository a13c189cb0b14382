#pragma once
// A javelin: rises to a point ahead of its nose, slowing to a stop, hangs 0.3 s turned toward the
// target, then dives at it from rest with a constant acceleration and sets off its explosive.
// Its tweens run in game time and ignore the world freeze. Speeds or accelerations of 0 (or
// less) are taken as the slowest allowed, so a flight always ends.
#include "engine/core/Event.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/tween/Tween.h"
#include "game/arsenal/AbstractTargetedProjectile.h"

class Explosible;

class TweenProjectile : public AbstractTargetedProjectile {
    ENG_COMPONENT(TweenProjectile, AbstractTargetedProjectile)
public:
    static void Describe(eng::Schema<TweenProjectile>& s);
    static constexpr float kHang = 0.3f;
    static constexpr float kMinRate = 0.01f;  // slowest speed (m/s) and acceleration (m/s²)

    // Settings
    eng::Ref<eng::GameObject> _targetMarkerPrefab;
    eng::Ref<eng::Transform> T;
    eng::Ref<eng::FeedbackPlayer> _startPlayer;
    eng::Ref<eng::FeedbackPlayer> _attackStartPlayer;
    float _acceleration = 40;
    float _preAttackRange = 10;
    eng::Ref<Explosible> Explosible_;

    eng::Event<> OnHit;

    // The parameter form takes the top point's range from a FloatVariable.
    void Launch(eng::Vector3 target, float speed) override;
    void Launch(eng::Vector3 target, float speed, eng::Object* param) override;
    void JavelinMove(eng::Vector3 topPoint, float startSpeed, eng::Vector3 targetPoint, float acceleration);
    eng::GameObject* Marker() const { return _targetMarker.Get(); }

    static float RiseTime(float distance, float speed);
    static float DiveTime(float distance, float acceleration);

protected:
    void OnDisable() override;

private:
    eng::Transform& Moving() { return T ? *T.Get() : transform(); }
    void Dive(eng::Vector3 target, float acceleration);
    void Arrive();
    void ReturnMarker();

    eng::Ref<eng::GameObject> _targetMarker;
    eng::Tween _tween;
};
