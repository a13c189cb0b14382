#pragma once
// Animates the player's body on the animated character object (a child of the mover's body):
// decides when the body stands, walks, strafes, hovers, falls, gets up, dies or is posed from
// outside, through one state machine run each frame; feeds the animation's root motion to the
// mover; follows its parent after each frame. A fall whose smoothed vertical speed passes -11
// freezes the puppet, past -17 kills the player.
#include <memory>
#include <vector>

#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/puppet/RagdollPuppet.h"
#include "game/core/damage/Health.h"
#include "game/player/Airborne.h"
#include "game/player/CharacterAnimationState.h"
#include "game/player/ContinuesIdle.h"
#include "game/player/Death.h"
#include "game/player/GetUp.h"
#include "game/player/InteractExternal.h"
#include "game/player/OnGroundDirectional.h"
#include "game/player/OnGroundStrafe.h"
#include "game/player/StepState.h"
#include "game/player/CharacterThirdPerson.h"

class CustomFallBehaviour;

struct FBBIKEffectorData {
    eng::FullBodyEffector EffectorKey = eng::FullBodyEffector::Body;
    eng::Ref<eng::Transform> Target;
    float PositionWeight = 0;
    float RotationWeight = 0;
};

class CustomCharacterAnimation : public eng::Component {
    ENG_COMPONENT(CustomCharacterAnimation, eng::Component)
public:
    static void Describe(eng::Schema<CustomCharacterAnimation>& s);

    // Settings
    bool smoothFollow = true;
    float smoothFollowSpeed = 20;
    static constexpr float kTeleportJump = 5.0f;  // metres in one frame: more is a teleport
    eng::Ref<CharacterThirdPerson> characterController;
    eng::Ref<eng::RagdollPuppet> _puppet;
    eng::Ref<eng::FullBodySolver> _fullBodyIK;
    eng::Ref<CustomFallBehaviour> _fallBehaviour;
    float runCycleLegOffset = 0.2f;
    float animSpeedMultiplier = 1;
    eng::SceneEvent _stepPlayer;  // the footstep effect
    std::shared_ptr<eng::LinearBlendSetup> _onGroundMixer;
    std::shared_ptr<eng::Blend2DSetup> _onGroundStrafeMixer;
    std::shared_ptr<eng::Blend2DSetup> _jumpMixer;
    std::shared_ptr<eng::ClipSetup> _getUpProne;
    std::shared_ptr<eng::ClipSetup> _getUpSupine;
    eng::Ref<Health> _health;

    // State
    eng::Vector3 lastPosition{0, 0, 0};
    eng::Quaternion lastRotation = eng::QuatIdentity();
    eng::Vector3 localPosition{0, 0, 0};
    eng::Quaternion localRotation = eng::QuatIdentity();
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::AnimationMixer> Mixer;
    bool lastJump = false;
    float _forward = 0;
    float _right = 0;
    bool OnGround = false;
    float _jumpLeg = 0;
    float _jump = 0;
    bool _animationGrounded = false;
    eng::fsm::StateMachine BodyStateMachine;
    std::shared_ptr<OnGroundDirectional> SOnGround;
    std::shared_ptr<OnGroundStrafe> SOnGroundStrafe;
    std::shared_ptr<Airborne> SAirborne;
    std::shared_ptr<Death> SDeath;
    std::shared_ptr<ContinuesIdle> SHover;
    std::shared_ptr<GetUp> SGetUp;
    std::shared_ptr<InteractExternal> SInteractExternal;
    // Filled by other components in their creation step, before this one starts.
    std::vector<std::shared_ptr<eng::fsm::IState>> ExternalStates;
    std::vector<FBBIKEffectorData> _defaultEffectorsData;

    bool AnimationGrounded() const { return _animationGrounded; }
    void SetAnimationGrounded(bool grounded);

    void SetAndUpdateMovement();
    void SetGetUp();
    void SetGetUp(bool isOnSupine);
    void SetDeath();
    void ContinuesInteractWith();
    void SetFBBIKTarget(eng::Transform* target, eng::FullBodyEffector effector, float positionWeight,
                        float rotationWeight);
    void ResetFBBIKTargets();
    // The body effector's position weight from 1 to 0 over the landing.
    void StartLandingBlend();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void OnAnimatorMove(eng::Vector3 deltaPosition, eng::Quaternion deltaRotation);
    eng::Routine LandingBlend();
    eng::RoutineHandle _landing;
};
