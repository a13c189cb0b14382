#pragma once
// The player's mover on its capsule body. It has no walking speeds of its own: on the ground it
// turns the animation's root motion (collected through Move) into velocity, floats the capsule on
// a hover spring, steers in the air, jumps, flies on a jet that spends a jump-energy pool and
// turns toward the move or look direction. Each physics step: gravity, root motion, turning, the
// ground check with hover and jet, friction, stop-slide, jump; after each frame it drives the
// orbit camera when one is assigned.
// Choice: a ground probe that hits nothing means no ground (not a point one airborneThreshold
// below the body), so a body that walks off a high edge falls instead of sinking "grounded".
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/player/CharacterBase.h"
#include "game/player/UserControlThirdPerson.h"

class UserControlThirdPerson;
class CameraController;
namespace eng { class Camera; }

class CharacterThirdPerson : public CharacterBase {
    ENG_COMPONENT(CharacterThirdPerson, CharacterBase)
public:
    static void Describe(eng::Schema<CharacterThirdPerson>& s);

    // What the body animation reads each frame.
    struct AnimState {
        eng::Vector3 moveDirection{0, 0, 0};  // in the body's space
        bool jump = false;                    // a jump started this step
        bool onGround = false;
        float yVelocity = 0;                  // smoothed velocityY
        bool doubleJump = false;
    };

    // Settings
    eng::Ref<UserControlThirdPerson> userControl;
    eng::Ref<eng::Transform> _lookPoint;
    eng::Ref<CameraController> cam;
    bool _isFP = false;
    bool _isAiming = false;
    bool _isHovering = false;
    bool _isWalkReplaced = false;
    eng::Event<> OnMoveModeChanged;
    bool smoothPhysics = true;
    float smoothAccelerationTime = 0.2f;
    float linearAccelerationSpeed = 3;
    float platformFriction = 7;
    float maxVerticalVelocityOnGround = 3;
    float velocityToGroundTangentWeight = 0;
    bool AnimationGrounded = false;
    float turnSpeed = 5;
    float stationaryTurnSpeedMlp = 1;
    bool smoothJump = true;
    float airSpeed = 6;
    float airControl = 2;
    float jumpPower = 12;
    float jumpRepeatDelayTime = 0;
    bool doubleJumpEnabled = false;
    float doubleJumpPowerMlp = 1;
    int wallRunLayers = 0;
    float wallRunMaxLength = 1;
    float wallRunMinMoveMag = 0.6f;
    float wallRunMinVelocityY = -1;
    float wallRunRotationSpeed = 1.5f;
    float wallRunMaxRotationAngle = 70;
    float wallRunWeightSpeed = 5;
    float _hoverSpring = 400;
    float _hoverDamper = 20;
    float _jetForce = 15;
    float _energyCapacity = 5;

    // State
    bool fullRootMotion = false;
    bool _onGround = false;
    AnimState animState;
    eng::Vector3 moveDirection{0, 0, 0};
    eng::Ref<eng::Animator> animator;
    eng::Vector3 normal{0, 1, 0};
    eng::Vector3 platformVelocity{0, 0, 0};
    eng::Vector3 platformAngularVelocity{0, 0, 0};
    eng::RaycastHit hit;  // read only inside the step that made it
    float jumpEndTime = 0;
    float forwardMlp = 1;
    float groundDistance = 0;
    float lastAirTime = 0;
    eng::Vector3 wallNormal{0, 1, 0};
    eng::Vector3 moveDirectionVelocity{0, 0, 0};
    float wallRunWeight = 0;
    float lastWallRunWeight = 0;
    float wallRunEndTime = 0;
    float accumulatedTime = 0;
    eng::Vector3 accumulatedDeltaPosition{0, 0, 0};
    bool fixedFrame = false;
    eng::Vector3 gravity{0, 0, 0};
    eng::Vector3 verticalVelocity{0, 0, 0};
    float velocityY = 0;
    bool doubleJumped = false;
    bool jumpReleased = false;
    float EnergyCurrent = 0;

    // EnergyCurrent / _energyCapacity, each time the pool changes.
    static inline eng::Event<float> JumpEnergyUpdate;

    // Move modes
    bool IsStrafing() const { return _isFP || _isAiming; }
    bool IsFP() const { return _isFP; }
    void SetIsFP(bool on);
    bool IsAiming() const { return _isAiming; }
    void SetIsAiming(bool on);
    void SetAiming(bool on) { SetIsAiming(on); }
    bool IsWalkReplaced() const { return _isWalkReplaced; }
    void SetIsWalkReplaced(bool on);
    bool IsHovering() const { return _isHovering; }
    void SetIsHovering(bool on) { _isHovering = on; }
    void SetFullRootMotion(bool on) { fullRootMotion = on; }
    eng::Animator* Animator() const { return animator.Get(); }

    // One animation root-motion sample (the rotation delta is not used).
    void Move(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

    virtual void Rotate();
    virtual bool Jump();

    // The gravity vector of this step (world gravity, or toward gravityTarget).
    eng::Vector3 GetGravity() const;
    // Aligns the body's up away from gravityTarget, setting the transform directly.
    void AlignToGravityTarget();
    const UserControlThirdPerson::State* Input() const;
    eng::Ref<eng::Camera> _mainCamera;

private:
    void MoveFixed(eng::Vector3 deltaPosition);
    void WallRun();
    bool CanWallRun() const;
    void GroundCheck();
    float GetAngleFromForward(eng::Vector3 worldDirection) const;
    eng::Routine JumpSmooth(eng::Vector3 jumpVelocity);
    void OnAnimatorMove(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation) { Move(deltaPosition, deltaRotation); }
};
