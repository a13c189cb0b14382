#pragma once
// The second, self-contained player controller: a rigid body hovering on a spring-damper over the
// ground that runs, jumps, rides a hover board, climbs walls marked by climb triggers and hits or
// digs. It reads Move, Jump and Hit from the touch controls' own input map. Its state machine's
// per-frame run is driven by its skin's animator (StateRun); without a skin only the physics
// steps run. Nothing of the ragdoll player refers to it.
#include <array>
#include <memory>

#include "engine/core/Event.h"
#include "engine/fsm/StateMachine.h"
#include "engine/input/InputAction.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ResponseCurve.h"
#include "game/core/FloatVariable.h"
#include "game/core/input/Controls.h"

class ClimbTrigger;
class WeaponForOldController;

class Character : public Controls {
    ENG_COMPONENT(Character, Controls)
public:
    static void Describe(eng::Schema<Character>& s);

    // A state's notifications, which the skin hooks for its animations.
    struct CharacterState : eng::fsm::IState {
        Character* Initializer = nullptr;
        eng::Event<> OnSetupAction, OnUpdateAction, OnStopAction;
    };
    struct IdleState : CharacterState {
        void Enter() override;
        void Run() override;
        void PhysicsRun() override;
        void Exit() override { OnStopAction.Raise(); }
    };
    struct RunState : CharacterState {
        void Enter() override { OnSetupAction.Raise(); }
        void Run() override { OnUpdateAction.Raise(); }
        void PhysicsRun() override;
        void Exit() override { OnStopAction.Raise(); }
    };
    struct HoverBoardState : CharacterState {
        void Enter() override { OnSetupAction.Raise(); }
        void Run() override { OnUpdateAction.Raise(); }
        void PhysicsRun() override;
        void Exit() override { OnStopAction.Raise(); }
    };
    struct JumpState : CharacterState {
        int _groundedDelay = 0;  // physics steps the jump ignores the ground
        int _exitDelay = 0;      // grounded physics steps before the jump ends
        void Enter() override;
        void Run() override { OnUpdateAction.Raise(); }
        void PhysicsRun() override;
        void Exit() override { OnStopAction.Raise(); }
    };
    struct ActionState : eng::fsm::IState {
        Character* Initializer = nullptr;
        bool IsStoppingAction = false;  // the action brakes the Character and ends with its animation
        void PhysicsRun() override;
        void AnimationExit();
    };
    struct ClimbState : eng::fsm::IState {
        Character* Initializer = nullptr;
        float ClimbSpeedHolder = 0;  // the climb speed as a signed share of _climbSpeed
        eng::Event<> OnSetupAction, OnUpdateAction;
        void Enter() override;
        void Run() override { OnUpdateAction.Raise(); }
        void PhysicsRun() override;
        void Exit() override;
    };

    static inline eng::Ref<Character> Instance;
    static void ResetStatics() { Instance = nullptr; }

    eng::fsm::StateMachine StateMachine;
    IdleState* SIdle() const { return _idle.get(); }
    RunState* SRun() const { return _run.get(); }
    HoverBoardState* SHover() const { return _hover.get(); }
    JumpState* SJump() const { return _jump.get(); }
    ActionState* SAction() const { return _action.get(); }
    ClimbState* SClimb() const { return _climb.get(); }

    eng::Event<> OnStatesInstalled, OnDig, OnHit, OnHitIdle;

    void Jump(const eng::input::CallbackContext& context);
    void Hit(const eng::input::CallbackContext& context);
    void ToggleHoverBoard();
    void JumpForced(float force);
    void SetClimbTarget(ClimbTrigger* target);
    void StateRun();
    void LockMovement() { _isMovementLocked = true; }
    void UnlockMovement() { _isMovementLocked = false; }

    void HoverProcessing(float hoverHeight, float hoverSpring, float hoverDamper, float rayOverLength);
    void DefaultHoverProcessing(float rayOverLength) { HoverProcessing(_hoverHeight, _hoverSpring, _hoverDamper, rayOverLength); }
    void HoverBoardProcessing(float rayOverLength) {
        HoverProcessing(_hoverBoardHeight, _hoverBoardSpring, _hoverBoardDamper, rayOverLength);
    }
    float ClimbProcessing();
    void UpdateTurning(float turnSpeed);
    void UpdateMoving(float speedLimit, float lerp);
    void UpdateMoving(eng::Vector3 targetVelocity);
    void TurnTo(eng::Vector3 targetRotation);
    void TurnTo(eng::Transform* target);
    float GetScaledSpeed() const;
    static float TopDownLength(eng::Vector3 a) { return std::sqrt(a.x * a.x + a.z * a.z); }

    bool IsGrounded() const { return _isGrounded; }
    bool IsHoverBoardActive() const { return _isHoverBoardActive; }
    eng::Vector3 MovementDirection() const { return _movementDirection; }
    eng::Rigidbody* Body() const { return _rigidbody.Get(); }
    WeaponForOldController* CurrentWeapon() const { return _currentWeapon.Get(); }

    // Settings
    float _speed = 6;
    float _climbSpeed = 2;
    float _jumpPower = 6;
    float _turnSpeedDegPerSec = 540;
    float _hoverHeight = 1, _hoverSpring = 1, _hoverDamper = 1;
    float _hoverBoardSpeed = 12, _hoverBoardTurnSpeed = 180, _hoverBoardJumpPower = 5;
    float _hoverBoardHeight = 1, _hoverBoardSpring = 1, _hoverBoardDamper = 1;
    std::shared_ptr<FloatVariable> SpeedModifier;
    eng::Ref<eng::Rigidbody> _rigidbody;
    int _groundLayers = ~(1 << 2);
    eng::Ref<WeaponForOldController> _currentWeapon;
    int Damage = 10;
    eng::Ref<eng::Transform> _hitOverlap;
    int _hitLayerMask = ~0;
    int _allocationLimit = 16;
    eng::Ref<eng::GameObject> _boardHolder;
    float _coyoteTime = 0.3f;
    eng::ui::ResponseCurve _turningMultiplier;  // empty: 1 everywhere

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float SpeedModifierValue() const { return SpeedModifier ? SpeedModifier->Value() : 1.0f; }

    // State
    std::shared_ptr<IdleState> _idle;
    std::shared_ptr<RunState> _run;
    std::shared_ptr<HoverBoardState> _hover;
    std::shared_ptr<JumpState> _jump;
    std::shared_ptr<ActionState> _action;
    std::shared_ptr<ClimbState> _climb;
    std::vector<eng::Collider*> _collidersAllocated;
    eng::Ref<eng::Transform> _cameraTransform;
    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::Transform> _climbTargetT;
    eng::Ref<eng::Rigidbody> _climbTargetRB;
    eng::Vector3 _movementDirection{0, 0, 0};
    eng::Vector2 _input{0, 0};
    eng::Vector3 _otherVelocity{0, 0, 0};
    float _coyoteTimer = 0;
    bool _isHoverBoardActive = false;
    bool _isGrounded = false;
    bool _isMovementLocked = false;
    bool _bound = false;
};
