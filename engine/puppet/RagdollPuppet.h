#pragma once
// The active ragdoll: one rigid body and joint per bone segment of an animated humanoid rig, each
// driven by a muscle toward the animated pose. Behaviours (balance, the game's fall) decide how
// strongly it follows. After the animation step it writes the physical pose onto the rig and
// raises OnPoseWritten, on which the game's IK runs.
// Limits: the bodies are built once, from the rig's pose at creation, under a child "Muscles";
// the puppet's own object should not move (bodies live in world space). When the rig is rescaled
// (a size change of the character) the bodies follow: each grows or shrinks with it and the pose
// is rescaled about the hips, so the joints' anchors and the bodies agree at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {

class PuppetBehaviour;
class Rigidbody;
class ConeTwistJoint;
struct Collision;

// Active: muscles drive dynamic bodies. Kinematic: bodies are moved onto the pose. Disabled: the
// bodies leave the world and the rig keeps its animated pose.
enum class PuppetMode { Active = 0, Kinematic = 1, Disabled = 2 };
// Alive follows the pose; Dead goes limp; Frozen goes limp and stiffens in place once at rest.
enum class PuppetState { Alive = 0, Dead = 1, Frozen = 2 };

template <>
struct EnumNames<PuppetMode> {
    static constexpr const char* kNames[] = {"Active", "Kinematic", "Disabled"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};
template <>
struct EnumNames<PuppetState> {
    static constexpr const char* kNames[] = {"Alive", "Dead", "Frozen"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

// One bone segment: its animated bone, its physical body and how strongly it follows.
struct Muscle {
    struct Props {
        float pinWeight = 1;      // 0..1 pull of the body toward the bone's world pose
        float muscleWeight = 1;   // 0..1 strength of the joint drive toward the bone's local rotation
        float mappingWeight = 1;  // 0..1 how much the bone shows the body instead of the animation
        float muscleDamper = 1;   // scales the puppet's damper
    };
    Ref<Transform> target;  // the animated bone
    Ref<Rigidbody> body;
    Ref<ConeTwistJoint> joint;  // to the parent muscle's body; none on the root
    int parent = -1;
    Props props;
    // Run-time multipliers set by behaviours (all 1 when reconnected).
    float pinWeightMlp = 1;
    float muscleWeightMlp = 1;
    float mappingWeightMlp = 1;
    float muscleDamperMlp = 1;
    float maxForceMlp = 1;
    // The bone's velocity from its motion between frames.
    Vector3 mappedVelocity{0, 0, 0};
    Vector3 mappedAngularVelocity{0, 0, 0};
    // The body's own drag while alive, put back when the puppet comes to life again.
    float aliveDrag = 0;
    float aliveAngularDrag = 0;
    // The animated pose read each frame (world), and the bone's animated local pose.
    Vector3 targetPosition{0, 0, 0};
    Quaternion targetRotation = QuatIdentity();
    Vector3 animatedLocalPosition{0, 0, 0};
    Quaternion animatedLocalRotation = QuatIdentity();
    bool sampled = false;
    // What the last write left on the bone, and with which mapping weight.
    Vector3 writtenLocalPosition{0, 0, 0};
    Quaternion writtenLocalRotation = QuatIdentity();
    float writtenWeight = -1;
    uint32_t heldBodyMoves = 0;  // the body transform's move count when the write was held

    Transform* BodyTransform() const;
};

class RagdollPuppet : public Component {
    ENG_COMPONENT(RagdollPuppet, Component)
public:
    static void Describe(Schema<RagdollPuppet>& s);

    // Settings
    Ref<Transform> targetRoot;  // the animated character (parent of "Hips"); found beside the puppet when empty
    PuppetMode mode = PuppetMode::Active;
    float pinWeight = 1;        // master weights, times each muscle's own
    float muscleWeight = 1;
    float mappingWeight = 1;
    float muscleSpring = 300;   // joint drive per kilogram
    float muscleDamper = 20;    // joint damping per kilogram
    float pinPow = 4;           // pin falls off steeply below full weight
    float pinDistanceFalloff = 5;
    float maxForce = 100000;    // drive torque cap per kilogram
    float blendTime = 0.1f;     // mapping blend when the mode changes
    float totalMass = 70;
    int layer = 0;              // layer of the bodies
    // Limp muscles let go: any drive toward the animated pose, or joint damping applied between
    // steps, keeps a pile pushing itself apart. Dead limbs are damped on their own bodies instead.
    float deadMuscleWeight = 0;
    float deadMuscleDamper = 0;
    float deadDrag = 0.1f;
    float deadAngularDrag = 1;
    float freezeDelay = 0.5f;   // least limp time before a frozen puppet stiffens
    float freezeSpeed = 0.2f;   // and the speed under which it does
    // A limp puppet whose centre of mass moves less than restDistance in each restTime, its
    // bodies' mean speed under restSpeed, is settled and sleeps with its pile: its joints never
    // stop jittering on their own.
    float restDistance = 0.02f;
    float restSpeed = 0.25f;
    float restTime = 1.0f;

    // Modes and states
    void SetMode(PuppetMode m);
    PuppetMode Mode() const { return _mode; }
    PuppetState State() const { return _state; }
    void SetState(PuppetState s);
    void Kill() { SetState(PuppetState::Dead); }
    void Freeze() { SetState(PuppetState::Frozen); }
    // Alive again, in any mode and also while the component is disabled.
    void Resurrect() { SetState(PuppetState::Alive); }
    bool IsAlive() const { return _state == PuppetState::Alive; }
    bool IsBlending() const;
    bool IsFrozenStiff() const { return _frozenStiff; }
    // Every body asleep (a limp puppet at rest).
    bool IsAsleep() const;
    bool Initiated() const { return _initiated; }

    // Moves the target root; with moveToTarget false the bodies move along keeping their pose
    // relative to it, with true they are put on their bones.
    void Teleport(const Vector3& position, const Quaternion& rotation, bool moveToTarget);

    std::vector<Muscle>& Muscles() { return _muscles; }
    const std::vector<Muscle>& Muscles() const { return _muscles; }
    int MuscleIndex(const Rigidbody* body) const;
    int MuscleIndex(const Transform* bone) const;
    const std::vector<PuppetBehaviour*>& Behaviours() const { return _behaviours; }
    PuppetBehaviour* ActiveBehaviour() const { return _activeBehaviour; }
    void SwitchToBehaviour(PuppetBehaviour* b);
    // A muscle back to full multipliers; behaviours adjust it in their reconnect hook.
    void ReconnectMuscle(int index);
    // Velocity of the bodies now: the largest of the muscles.
    float MaxBodySpeed() const;

    // Frame steps, run by the puppet module (public so benches can drive many puppets).
    void InitiatePuppet();
    void PhysicsStep(float dt);  // before the simulation
    void FrameStep(float dt);    // after the animation and the IK step: read pose, write pose
    void RestoreAnimatedPose();  // undoes last frame's write so it never feeds the next pose

    Event<> OnPoseWritten;
    Event<PuppetState> OnStateChanged;
    Event<PuppetMode> OnModeChanged;

    // The muscle objects forward their contacts here.
    void MuscleCollision(int muscle, const Collision& c);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Transform* FindTargetRoot() const;
    void BuildFromRig(Transform& root);
    // Returns whether every bone is where the last sample found it.
    bool SampleTargets(float dt, bool velocities);
    void DriveMuscles(float dt);
    float MappingWeight(const Muscle& m) const;
    void WritePose();
    void FindPoseInputs();
    bool PoseInputsUnchanged() const;
    void HoldPoseInputs();
    void RewritePose();
    void MatchBodiesToTargets();
    void SetBodiesKinematic(bool kinematic);
    void SetBodiesActive(bool active);
    void FollowTargetScale();
    void SleepWhenAtRest(float dt);
    void SetSettled(bool on);
    void SetLimpDrag(bool limp);

    std::vector<Muscle> _muscles;
    std::vector<PuppetBehaviour*> _behaviours;
    PuppetBehaviour* _activeBehaviour = nullptr;
    GameObject* _container = nullptr;
    PuppetMode _mode = PuppetMode::Active;
    PuppetState _state = PuppetState::Alive;
    float _mappingBlend = 1;  // 0..1, toward 1 in active mode and 0 otherwise
    float _stateTimer = 0;
    bool _initiated = false;
    bool _frozenStiff = false;
    bool _bodiesActive = true;
    bool _wrote = false;
    // The rig's transforms between muscle bones (and above the root one, up to the target root),
    // whose local pose also places the bones, as the last write found them.
    struct PoseInput {
        Ref<Transform> transform;
        Vector3 localPosition{0, 0, 0};
        Quaternion localRotation = QuatIdentity();
    };
    std::vector<PoseInput> _poseInputs;
    bool _poseInputsKnown = false;  // the rig's chains lead from every muscle bone to the target root
    bool _poseHeld = false;         // the last write's inputs are recorded and can be compared
    uint64_t _heldScaleVersion = 0;
    uint32_t _heldRootMoves = 0;
    Vector3 _appliedScale{1, 1, 1};  // the rig's scale the bodies are sized for
    // Rest watch of a limp puppet: where its centre of mass was when it last moved.
    bool _restAnchored = false;
    Vector3 _restAnchor{0, 0, 0};
    float _restTimer = 0;
    bool _settled = false;
    bool _limpDrag = false;
    bool _deadDrivesOff = false;  // dead with no tone, and every joint's drive already cleared
    // Whether the muscles hear contacts: only while the behaviour can act on them, or a dead
    // pile's touching limbs keep the contact pass busy for nobody.
    bool _musclesHear = true;
    void ListenToMuscles();
};

}  // namespace eng
