#pragma once
// One procedural leg of the mech: keeps its foot planted on the ground through its leg solver,
// and when the foot lags too far behind its foothold (placed ahead of the body's motion) swings
// it there along a lift curve. Every touch-down plays the step effect, raises dust and hits what
// stands there with a small blast. A leg never starts a step while its partner swings.
// Limits: one step at a time (a new step stops the leg's routines first).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ik/LegSolver.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/ResponseCurve.h"

class MechSpider;

class MechSpiderLeg : public eng::Component {
    ENG_COMPONENT(MechSpiderLeg, eng::Component)
public:
    static void Describe(eng::Schema<MechSpiderLeg>& s);

    static constexpr float kStartDelayMax = 0.3f;
    static constexpr float kStepBlastRadius = 0.7f;
    static constexpr float kStepBlastImpulse = 20;
    static constexpr int kSandParticles = 20;
    static constexpr float kLagFactorMin = 0.9f;  // the step limit's random share
    static constexpr float kLagFactorMax = 1.2f;

    // Settings
    eng::Ref<MechSpider> mechSpider;
    eng::Ref<MechSpiderLeg> unSync;
    eng::Vector3 offset{0, 0, 0};
    float minDelay = 0.2f;
    float maxOffset = 1;
    float stepSpeed = 5;
    float footHeight = 0.15f;
    float velocityPrediction = 0.2f;
    float raycastFocus = 0.1f;
    eng::ui::ResponseCurve yOffset;
    eng::Ref<eng::Transform> foot;
    eng::Vector3 footUpAxis{0, 0, 0};
    float footRotationSpeed = 10;
    eng::Ref<eng::ParticleSystem> sand;
    eng::Ref<eng::FeedbackPlayer> _stepPlayer;
    int _stepDamage = 0;
    int _hitLayers = eng::Physics::DefaultRaycastLayers;

    // State
    eng::Ref<eng::LegSolver> ik;
    float stepProgress = 1;
    float lastStepTime = 0;
    eng::Vector3 defaultPosition{0, 0, 0};
    eng::RaycastHit hit;
    eng::Quaternion lastFootLocalRotation = eng::QuatIdentity();
    eng::Vector3 smoothHitNormal{0, 1, 0};
    eng::Vector3 stepTarget{0, 0, 0};

    // The foot's goal (the solver's IK position).
    eng::Vector3 position() const;
    void position(eng::Vector3 p);
    bool IsStepping() const { return stepProgress < 2; }

    eng::Vector3 GetStepTarget(bool& stepFound, float focus, float distance);
    void UpdatePosition(float distance);
    eng::Routine Step(eng::Vector3 stepStartPosition, eng::Vector3 targetPosition);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    eng::Routine StartSteps();
    void AfterIK();
    eng::Transform* Body() const;
    float Scale() const;
    int Layers() const;
    float RaycastHeight() const;
    eng::Vector3 _lastStepPosition{0, 0, 0};
    float _startDelay = 0;
};
