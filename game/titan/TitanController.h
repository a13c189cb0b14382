#pragma once
// The rideable mech. Parked it is a kinematic body with its controller off; boarding (a trigger
// calling ToggleCharacterController.DisableCharacterAndActivate with it) hands it the shared
// input map. Ridden, it floats on a spring-damper hover over the ground, moves only along its own
// forward axis (backwards when the stick points back) and turns toward the wish direction by a
// curve; Jump lifts it into a high hover, the next Jump drops it, and every fall ends in a ground
// slam. TurretCancel (the exit button) parks it and brings the player back at the exit point.
// Each state raises enter, per-frame and exit notifications that the look of the mech follows.
// Choice: leaving also stops the turn-toward-the-camera routine, so a parked Titan never turns.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/fsm/StateMachine.h"
#include "engine/input/InputAction.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ResponseCurve.h"
#include "game/core/IActivatableDeactivatable.h"

class GameControls;
class TriggerCooldown;

class TitanController : public eng::Component, public IActivatableDeactivatable {
    ENG_COMPONENT(TitanController, eng::Component)
public:
    static void Describe(eng::Schema<TitanController>& s);

    // The state notifications: enter, each frame, exit.
    class TitanState : public eng::fsm::IState {
    public:
        eng::Event<> OnSetupAction;
        eng::Event<> OnUpdateAction;
        eng::Event<> OnStopAction;
        TitanController* Initializer = nullptr;
    };
    // Parked, and standing while ridden.
    class IdleState : public TitanState {
    public:
        void Enter() override;
        void Run() override;
        void PhysicsRun() override;
        void Exit() override;
    };
    // The state at creation only; behaves as Idle.
    class DisabledState : public IdleState {};
    class RunState : public TitanState {
    public:
        void Enter() override;
        void Run() override;
        void PhysicsRun() override;
        void Exit() override;
    };
    class HoverState : public TitanState {
    public:
        void Enter() override;
        void Run() override;
        void PhysicsRun() override;
        void Exit() override;
    };
    class JumpState : public TitanState {
    public:
        float _exitDelay = 0;       // what is left of the jump
        float _exitDelayTotal = 0;  // the jump's length (the hover-start animation's, when one is set)
        void Enter() override;
        void Run() override;
        void PhysicsRun() override;
        void Exit() override;
    };
    // Its exit is the slam.
    class FallState : public TitanState {
    public:
        float _explosionRadius = 10;
        int _explosionDamage = 3000;
        int _explosionMask = eng::Physics::DefaultRaycastLayers;
        eng::Ref<eng::FeedbackPlayer> _explosionPlayer;
        void Enter() override;
        void Run() override;
        void PhysicsRun() override;
        void Exit() override;
    };
    // Nothing enters it.
    class ActionState : public eng::fsm::IState {
    public:
        bool IsStoppingAction = false;
        TitanController* Initializer = nullptr;
    };

    static inline eng::Ref<TitanController> LastTitan;
    static inline ::GameControls* _gameControls = nullptr;

    // Settings
    float _activeScale = 0.78f;
    std::vector<eng::Ref<eng::GameObject>> _activateOnActivation;
    std::vector<eng::Ref<eng::GameObject>> _deactivateOnDeactivation;
    eng::Ref<eng::Transform> _exitPoint;
    eng::Ref<TriggerCooldown> _cooldown;
    float Speed = 8;
    float _turnSpeedDegPerSec = 90;
    eng::ui::ResponseCurve _turningMultiplier = eng::ui::ResponseCurve::Linear(0, 1, 180, 1);
    float _defaultHeight = 1;
    float _defaultSpring = 1;
    float _hoverSpeed = 6;
    float _hoverTurnSpeed = 60;
    float _hoverHeight = 1;
    float _hoverSpring = 1;
    float _hoverDamper = 1;
    eng::Ref<eng::Rigidbody> _rigidbody;
    int _groundLayers = eng::Physics::DefaultRaycastLayers;
    eng::Ref<eng::Transform> SkinT;
    float _coyoteTime = 0.3f;
    FallState SFall;  // the slam's values are set in the scene

    // Notifications
    eng::Event<> OnActivate;
    eng::Event<> OnDeactivate;
    eng::Event<> OnStatesInstalled;

    // State
    eng::fsm::StateMachine StateMachine;
    IdleState SIdle;
    RunState SRun;
    HoverState SHover;
    JumpState SJump;
    ActionState SAction;
    DisabledState SDisabled;
    eng::Vector2 Input{0, 0};
    float MoveMagnitude = 0;
    eng::Vector3 _movementDirection{0, 0, 0};
    eng::Vector3 _otherVelocity{0, 0, 0};
    eng::Vector3 fixedDeltaPosition{0, 0, 0};
    bool _isGrounded = false;
    bool _isMovementLocked = false;
    float _coyoteTimer = 0;
    eng::RoutineHandle _correctionCoroutine;
    eng::Ref<eng::Transform> _cameraTransform;
    eng::Ref<eng::Transform> _t;

    // IActivatableDeactivatable
    void Activate() override;
    eng::Event<>& GetOnActivate() override { return OnActivate; }
    void SetOnActivate(const eng::Event<>& e) override { OnActivate = e; }
    eng::Event<>& GetOnDeactivate() override { return OnDeactivate; }
    void SetOnDeactivate(const eng::Event<>& e) override { OnDeactivate = e; }
    void Deactivate() override;
    void Deactivate(const eng::input::CallbackContext&) { Deactivate(); }

    void Jump(const eng::input::CallbackContext&) { Jump(); }
    void Jump();
    void JumpForced(float force);
    bool IsJumpHolding() const;
    void LockMovement() { _isMovementLocked = true; }
    void UnlockMovement() { _isMovementLocked = false; }
    // A root-motion sample; the rotation is not used.
    void Move(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation);

    void HoverProcessing(float hoverHeight, float hoverSpring, float hoverDamper, float rayOverLength);
    void DefaultHoverProcessing(float rayOverLength) {
        HoverProcessing(_defaultHeight, _defaultSpring, _hoverDamper, rayOverLength);
    }
    void HoverBoardProcessing(float rayOverLength) {
        HoverProcessing(_hoverHeight, _hoverSpring, _hoverDamper, rayOverLength);
    }
    void UpdateMoving(float speedLimit, float lerp);
    void UpdateMoving(eng::Vector3 targetVelocity);
    void UpdateTurning(float turnSpeed);
    void UpdateTurning(float targetAngle, float turnSpeed);
    void UpdateSkinRotation();
    void TurnTo(eng::Transform* target);
    void TurnTo(eng::Vector3 targetRotation);
    void TweenSkinRotation(eng::Quaternion targetLocalRotation);
    void MoveToHoverHeight(float hoverHeight, float rayOverLength);
    float GetScaledSpeed() const;
    static float TopDownLength(eng::Vector3 a) { return std::sqrt(a.x * a.x + a.z * a.z); }
    bool IsRidden() const { return Enabled(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void InstallStates();
    void OnHitPerformed(const eng::input::CallbackContext&);
    void OnHitCanceled(const eng::input::CallbackContext&);
    void StopCorrection();
    eng::Routine TurnToCamera();
    // The yaw a turning step toward `target` at `turnSpeed` would reach from `from`.
    float TurnedYaw(float from, float target, float turnSpeed) const;
    // The wish direction's yaw (behind the Titan when the stick points back).
    float WishYaw() const;
    void UnsubscribeInput();
    bool _subscribed = false;
};

template <>
struct eng::Serde<TitanController::FallState> {
    static void Read(const Json& j, TitanController::FallState& m, LoadContext& ctx);
    static Json Write(const TitanController::FallState& m, SaveContext& ctx);
    static void Copy(const TitanController::FallState& s, TitanController::FallState& d, CopyContext& ctx);
};
