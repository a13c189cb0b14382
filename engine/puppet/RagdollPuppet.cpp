/*
 * Runs a physical ragdoll beside an animated rig and blends the two poses. Each muscle pairs a
 * body with a target bone. A physics step pulls the bodies toward targets sampled earlier from the
 * bones, with joint drives for rotation and a pin on the centres of mass. A frame step samples the
 * bones first and then writes the bodies' pose over them. The restore pass puts the animated pose
 * back, and the next sample depends on that. Mode selects how the bodies follow, state whether
 * they are alive, dead or frozen, and one active behaviour is called along the way.
 */
#include "engine/puppet/RagdollPuppet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/PuppetBehaviour.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/puppet/PuppetMuscle.h"

namespace eng {

namespace {
// The absolute value makes q and -q, which are the same rotation, compare equal. For unit
// quaternions the result is the cosine of half the angle between them, so the 1 - 4e-7 limit in
// DriveMuscles is a turn of roughly 0.1 degree.
float QuatDot(const Quaternion& a, const Quaternion& b) { return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); }

// Rotation that turns `from` into `to`, as axis times angle in radians.
Vector3 RotationVector(const Quaternion& to, const Quaternion& from) {
    Quaternion d = NormalizedQ(to * Inverse(from));
    // Takes the short way round. A 350 degree turn has w = cos(175) = -0.996, and negating it
    // gives 10 degrees about the opposite axis, so the angular velocity does not come out 35 times
    // too large.
    if (d.w < 0) d = Quat(-d.x, -d.y, -d.z, -d.w);
    float s = std::sqrt(std::max(0.0f, 1 - d.w * d.w));
    // Next to no rotation leaves no usable axis, and dividing by s would blow up.
    if (s < 1e-6f) return Vec3Zero;
    float angle = 2 * std::acos(Clamp(d.w, -1.0f, 1.0f));
    return Vector3{d.x, d.y, d.z} / s * angle;
}
}  // namespace

Transform* Muscle::BodyTransform() const {
    Rigidbody* b = body.Get();
    return b ? &b->transform() : nullptr;
}

void RagdollPuppet::Describe(Schema<RagdollPuppet>& s) {
    s.Field("targetRoot", &RagdollPuppet::targetRoot, "the animated character, parent of \"Hips\" (found beside the puppet when empty)")
        .Field("mode", &RagdollPuppet::mode, "starting mode: Active, Kinematic or Disabled")
        .Field("pinWeight", &RagdollPuppet::pinWeight, "0..1 pull of the bodies toward the animated pose")
        .Field("muscleWeight", &RagdollPuppet::muscleWeight, "0..1 strength of the joint drives")
        .Field("mappingWeight", &RagdollPuppet::mappingWeight, "0..1 how much the rig shows the bodies")
        .Field("muscleSpring", &RagdollPuppet::muscleSpring, "joint drive per kilogram")
        .Field("muscleDamper", &RagdollPuppet::muscleDamper, "joint damping per kilogram")
        .Field("pinPow", &RagdollPuppet::pinPow, "shape of the pin below full weight")
        .Field("pinDistanceFalloff", &RagdollPuppet::pinDistanceFalloff, "the pin weakens with distance from the pose")
        .Field("maxForce", &RagdollPuppet::maxForce, "drive torque cap per kilogram")
        .Field("blendTime", &RagdollPuppet::blendTime, "seconds of the mapping blend on mode changes")
        .Field("totalMass", &RagdollPuppet::totalMass, "kilograms, spread over the bodies")
        .Field("layer", &RagdollPuppet::layer, "layer of the bodies")
        .Field("deadMuscleWeight", &RagdollPuppet::deadMuscleWeight, "muscle weight while dead or frozen")
        .Field("deadMuscleDamper", &RagdollPuppet::deadMuscleDamper, "damper while dead or frozen")
        .Field("deadDrag", &RagdollPuppet::deadDrag, "drag of the bodies while dead")
        .Field("deadAngularDrag", &RagdollPuppet::deadAngularDrag, "angular drag of the bodies while dead")
        .Field("freezeDelay", &RagdollPuppet::freezeDelay, "least limp seconds before a frozen puppet stiffens")
        .Field("freezeSpeed", &RagdollPuppet::freezeSpeed, "body speed under which a frozen puppet stiffens")
        .Field("restDistance", &RagdollPuppet::restDistance, "a limp puppet's centre moving less than this is at rest")
        .Field("restSpeed", &RagdollPuppet::restSpeed, "and its bodies' mean speed below this")
        .Field("restTime", &RagdollPuppet::restTime, "seconds at rest before a limp puppet sleeps")
        .Op("Kill", &RagdollPuppet::Kill)
        .Op("Freeze", &RagdollPuppet::Freeze)
        .Op("Resurrect", &RagdollPuppet::Resurrect);
}

void RagdollPuppet::OnCreate() {
    // The setting is only copied here. InitiatePuppet applies it once the bodies exist, and if the
    // rig is not there yet FrameStep tries again.
    _mode = mode;
    InitiatePuppet();
}

// Being in the list is what gets a puppet its physics, frame and restore passes, so a disabled one
// is not stepped.
void RagdollPuppet::OnEnable() { puppet_detail::Register(this); }
void RagdollPuppet::OnDisable() { puppet_detail::Unregister(this); }
void RagdollPuppet::OnDestroy() {
    _behaviours.clear();
    _activeBehaviour = nullptr;
}

// An explicit target wins over the search. Null means no \"Hips\" was found, or it has no parent,
// and InitiatePuppet then gives up for this call.
Transform* RagdollPuppet::FindTargetRoot() const {
    if (Transform* t = targetRoot.Get()) return t;
    Transform* scope = transform().Parent() ? transform().Parent() : &transform();
    Transform* hips = scope->FindDeep("Hips");
    return hips ? hips->Parent() : nullptr;
}

// Builds the bodies and wires the behaviours, once. It returns with _initiated still false when
// there is no rig or no muscle came out of it, which leaves the other entry points inert.
void RagdollPuppet::InitiatePuppet() {
    if (_initiated) return;
    Transform* root = FindTargetRoot();
    if (!root) return;
    targetRoot = root;
    BuildFromRig(*root);
    if (_muscles.empty()) return;
    FindPoseInputs();

    _behaviours.clear();
    GameObject& scope = transform().Parent() ? transform().Parent()->gameObject() : gameObject();
    scope.GetComponentsInChildren(_behaviours, true);
    // Each behaviour gets its puppet pointer, and _initiated is set, before the first OnInitiate
    // runs, so those callbacks can already use the puppet and its other behaviours.
    for (PuppetBehaviour* b : _behaviours) b->puppet = this;
    _initiated = true;
    for (PuppetBehaviour* b : _behaviours) b->OnInitiate();
    for (PuppetBehaviour* b : _behaviours)
        if (b->Enabled()) {
            SwitchToBehaviour(b);
            break;
        }
    const PuppetMode start = _mode;
    // SetMode does nothing more than store the value when the mode does not change. Starting from
    // Active makes a Kinematic or Disabled start go through the full switch, while an Active start
    // leaves the bodies as built.
    _mode = PuppetMode::Active;
    SetMode(start);
    // SetLimpDrag is ignored before initiation, so a puppet already set to Dead gets its drag
    // here.
    SetLimpDrag(_state == PuppetState::Dead);
}

// Makes b the active behaviour, or leaves none active when b is null. The old one is already
// detached when its OnDeactivate runs, and the new one is already marked active when its
// OnActivate runs.
void RagdollPuppet::SwitchToBehaviour(PuppetBehaviour* b) {
    if (b == _activeBehaviour) return;
    if (PuppetBehaviour* old = _activeBehaviour) {
        old->_active = false;
        old->forceActive = false;
        _activeBehaviour = nullptr;
        old->OnDeactivate();
    }
    _activeBehaviour = b;
    if (b) {
        b->_active = true;
        b->OnActivate();
    }
}

// The exact comparison relies on MoveTowards landing on the goal itself instead of stopping just
// short of it.
bool RagdollPuppet::IsBlending() const {
    const float goal = _mode == PuppetMode::Disabled ? 0.0f : 1.0f;
    return _mappingBlend != goal;
}

// Before initiation this only records the mode, and InitiatePuppet acts on it later. After that, a
// real change adjusts the bodies first and then tells the active behaviour and the listeners, so
// they see the new setup.
void RagdollPuppet::SetMode(PuppetMode m) {
    mode = m;
    if (m == _mode || !_initiated) {
        _mode = m;
        return;
    }
    const PuppetMode old = _mode;
    _mode = m;
    // Bodies that were off are stale, so they are placed on the current bones before being
    // switched on. A puppet re-enabled while it is still blending out has its bodies active and
    // carries on from where they are.
    if (m != PuppetMode::Disabled && !_bodiesActive) {
        SampleTargets(0, false);
        MatchBodiesToTargets();
        SetBodiesActive(true);
    }
    if (m == PuppetMode::Kinematic) SetBodiesKinematic(true);
    if (m == PuppetMode::Active) {
        if (!_frozenStiff) SetBodiesKinematic(false);
        // Bodies that were led by the animation take over its speed, so a running character keeps
        // moving when physics gets hold of it. This comes after the kinematic flag is cleared.
        if (old == PuppetMode::Kinematic)
            for (Muscle& mu : _muscles)
                if (Rigidbody* b = mu.body.Get()) {
                    b->SetVelocity(mu.mappedVelocity);
                    b->SetAngularVelocity(mu.mappedAngularVelocity);
                }
    }
    // With a blend time the bodies must stay until the rig has faded back to the animation, so
    // FrameStep switches them off when the blend reaches zero.
    if (m == PuppetMode::Disabled && blendTime <= 0) {
        _mappingBlend = 0;
        SetBodiesActive(false);
    }
    if (m == PuppetMode::Active && _activeBehaviour) _activeBehaviour->OnReactivate();
    OnModeChanged.Raise(m);
}

void RagdollPuppet::SetState(PuppetState s) {
    if (s == _state) return;
    _state = s;
    // The timer measures the time in the current state, which freezeDelay is compared with.
    // Clearing _deadDrivesOff makes DriveMuscles write the joint drives at least once for the new
    // state.
    _stateTimer = 0;
    _deadDrivesOff = false;
    SetLimpDrag(s == PuppetState::Dead);
    if (s == PuppetState::Alive) {
        // A stiffened puppet is held kinematic. Coming alive lets it go, unless the mode itself
        // asks for kinematic bodies.
        if (_frozenStiff) {
            _frozenStiff = false;
            SetBodiesKinematic(_mode == PuppetMode::Kinematic);
        }
        for (PuppetBehaviour* b : _behaviours)
            if (eng::IsAlive(b)) b->OnResurrection();
    }
    OnStateChanged.Raise(s);
}

// Moves the rig, and the bodies with it, without the jump turning into speed. With moveToTarget
// the bodies snap to the animated pose; otherwise the whole ragdoll is carried over rigidly and
// keeps its present shape and motion.
void RagdollPuppet::Teleport(const Vector3& position, const Quaternion& rotation, bool moveToTarget) {
    Transform* root = targetRoot.Get();
    if (!root) return;
    const Vector3 oldPos = root->Position();
    const Quaternion delta = NormalizedQ(rotation * Inverse(root->Rotation()));
    root->SetPositionAndRotation(position, rotation);
    if (!_initiated) return;
    if (moveToTarget) {
        SampleTargets(0, false);
        if (_bodiesActive) MatchBodiesToTargets();
        return;
    }
    // Turns a point about the old root and shifts it to the new one. For a root going from (0,0,0)
    // to (10,0,0) with a half turn about y, a body at (1,1,0) lands on (9,1,0).
    auto move = [&](const Vector3& p) { return position + delta * (p - oldPos); };
    for (Muscle& m : _muscles) {
        // The stored targets move too. Left behind, they would make the next SampleTargets read
        // the teleport as a huge bone velocity.
        m.targetPosition = move(m.targetPosition);
        m.targetRotation = delta * m.targetRotation;
        m.mappedVelocity = delta * m.mappedVelocity;
        m.mappedAngularVelocity = delta * m.mappedAngularVelocity;
        Rigidbody* b = m.body.Get();
        if (!b) continue;
        b->transform().SetPositionAndRotation(move(b->transform().Position()), delta * b->transform().Rotation());
        if (_bodiesActive) {
            b->SetVelocity(delta * b->Velocity());
            b->SetAngularVelocity(delta * b->AngularVelocity());
        }
    }
}

int RagdollPuppet::MuscleIndex(const Rigidbody* body) const {
    // The null test keeps a null argument from matching a muscle whose own body is gone; the
    // answer is then -1.
    for (size_t i = 0; i < _muscles.size(); ++i)
        if (body && _muscles[i].body.Get() == body) return static_cast<int>(i);
    return -1;
}

int RagdollPuppet::MuscleIndex(const Transform* bone) const {
    for (size_t i = 0; i < _muscles.size(); ++i)
        if (bone && _muscles[i].target.Get() == bone) return static_cast<int>(i);
    return -1;
}

// Resets the run-time multipliers to full strength and leaves the muscle's own props weights
// alone. An index out of range is ignored.
void RagdollPuppet::ReconnectMuscle(int index) {
    if (index < 0 || index >= static_cast<int>(_muscles.size())) return;
    Muscle& m = _muscles[static_cast<size_t>(index)];
    m.pinWeightMlp = m.muscleWeightMlp = m.mappingWeightMlp = m.muscleDamperMlp = m.maxForceMlp = 1;
    for (PuppetBehaviour* b : _behaviours)
        if (eng::IsAlive(b)) b->OnMuscleReconnected(m);
}

float RagdollPuppet::MaxBodySpeed() const {
    float v = 0;
    for (const Muscle& m : _muscles)
        if (Rigidbody* b = m.body.Get()) v = std::max(v, Magnitude(b->Velocity()));
    return v;
}

void RagdollPuppet::MuscleCollision(int muscle, const Collision& c) {
    if (_activeBehaviour && eng::IsAlive(_activeBehaviour)) _activeBehaviour->OnMuscleCollision(muscle, c);
}

// Records where the bones are now as the targets, along with the local pose RestoreAnimatedPose
// will put back. It returns true only if no sampled bone has moved since the last call. The bones
// must show the animation at this point, not a written pose.
bool RagdollPuppet::SampleTargets(float dt, bool velocities) {
    // The values a held pose is checked against are about to be overwritten.
    _poseHeld = false;
    bool still = true;
    for (Muscle& m : _muscles) {
        Transform* bone = m.target.Get();
        if (!bone) continue;
        const Vector3 p = bone->Position();
        const Quaternion r = bone->Rotation();
        still = still && m.sampled && p == m.targetPosition && r == m.targetRotation;
        // The first sample has nothing to measure from, and a zero dt would divide by zero, so the
        // earlier velocities stay. A bone that moved 0.03 m in 0.02 s gets 1.5 m/s.
        if (velocities && m.sampled && dt > 0) {
            m.mappedVelocity = (p - m.targetPosition) / dt;
            m.mappedAngularVelocity = RotationVector(r, m.targetRotation) / dt;
        }
        m.targetPosition = p;
        m.targetRotation = r;
        m.animatedLocalPosition = bone->LocalPosition();
        m.animatedLocalRotation = bone->LocalRotation();
        m.sampled = true;
    }
    return still;
}

void RagdollPuppet::MatchBodiesToTargets() {
    for (Muscle& m : _muscles) {
        Rigidbody* b = m.body.Get();
        if (!b) continue;
        b->transform().SetPositionAndRotation(m.targetPosition, m.targetRotation);
        // Inactive bodies get only their pose here; SetBodiesActive hands them the velocities when
        // it turns them on.
        if (_bodiesActive) {
            b->SetVelocity(m.mappedVelocity);
            b->SetAngularVelocity(m.mappedAngularVelocity);
        }
    }
}

void RagdollPuppet::SetBodiesKinematic(bool kinematic) {
    for (Muscle& m : _muscles)
        if (Rigidbody* b = m.body.Get()) b->SetKinematic(kinematic);
}

void RagdollPuppet::SetBodiesActive(bool active) {
    if (!_container || _bodiesActive == active) return;
    _bodiesActive = active;
    _container->SetActive(active);
    if (active) {
        // The mode may have changed while the bodies were off, so the flag is set again before the
        // velocities are given.
        SetBodiesKinematic(_mode == PuppetMode::Kinematic || _frozenStiff);
        for (Muscle& m : _muscles)
            if (Rigidbody* b = m.body.Get()) {
                b->SetVelocity(m.mappedVelocity);
                b->SetAngularVelocity(m.mappedAngularVelocity);
            }
    }
}

// The behaviour runs before the drives so that a mode, state or weight it changes counts in this
// same step. The rest check follows the drives because they can cancel a rest by clearing
// _restAnchored.
void RagdollPuppet::PhysicsStep(float dt) {
    if (!_initiated) return;
    FollowTargetScale();
    if (PuppetBehaviour* b = _activeBehaviour) {
        if (b->forceActive && _mode != PuppetMode::Active) SetMode(PuppetMode::Active);
        b->OnBehaviourPhysicsStep(dt);
    }
    _stateTimer += dt;
    // A frozen puppet first falls limp. It stiffens only after freezeDelay and once its fastest
    // body is below freezeSpeed, so it does not lock in mid-fall while still moving quickly.
    if (_state == PuppetState::Frozen && !_frozenStiff && _bodiesActive && _stateTimer >= freezeDelay &&
        MaxBodySpeed() < freezeSpeed) {
        SetBodiesKinematic(true);
        _frozenStiff = true;
    }
    DriveMuscles(dt);
    SleepWhenAtRest(dt);
    ListenToMuscles();
}

void RagdollPuppet::ListenToMuscles() {
    // The behaviour is asked again each step, but the listeners are touched only when the answer
    // changes.
    const bool hear = _activeBehaviour && eng::IsAlive(_activeBehaviour) && _activeBehaviour->WantsMuscleCollisions();
    if (hear == _musclesHear) return;
    _musclesHear = hear;
    for (const Muscle& m : _muscles)
        if (Rigidbody* b = m.body.Get())
            if (auto* listener = b->GetComponent<PuppetMuscle>()) listener->MuteContacts(!hear);
}

// One waking body is enough to make this false. Muscles without a body are passed over, and a
// puppet with no muscles is not asleep.
bool RagdollPuppet::IsAsleep() const {
    if (_muscles.empty()) return false;
    for (const Muscle& m : _muscles)
        if (Rigidbody* b = m.body.Get(); b && !b->IsSleeping()) return false;
    return true;
}

void RagdollPuppet::SetSettled(bool on) {
    if (_settled == on) return;
    _settled = on;
    for (const Muscle& m : _muscles)
        if (Rigidbody* b = m.body.Get()) b->SetSettled(on);
}

void RagdollPuppet::SetLimpDrag(bool limp) {
    // A repeated call must not get through: a second limp call would save the dead drag as the
    // alive one, and the puppet would keep it after resurrection.
    if (!_initiated || _limpDrag == limp) return;
    _limpDrag = limp;
    for (Muscle& m : _muscles) {
        Rigidbody* b = m.body.Get();
        if (!b) continue;
        if (limp) {
            m.aliveDrag = b->Drag();
            m.aliveAngularDrag = b->AngularDrag();
        }
        b->SetDrag(limp ? deadDrag : m.aliveDrag);
        b->SetAngularDrag(limp ? deadAngularDrag : m.aliveAngularDrag);
    }
}

// Watches a limp puppet and marks its bodies settled once their common centre has stayed put for
// restTime. Alive, kinematic, disabled or stiffened puppets are taken out of the watch.
void RagdollPuppet::SleepWhenAtRest(float dt) {
    if (_state == PuppetState::Alive || _mode != PuppetMode::Active || !_bodiesActive || _frozenStiff) {
        _restAnchored = false;
        SetSettled(false);
        return;
    }
    // Asleep, its bodies hold still until something wakes them: nothing to watch.
    if (_settled && _restAnchored && IsAsleep()) return;
    Vector3 centre(0);
    float mass = 0, momentum = 0;
    for (const Muscle& m : _muscles) {
        Rigidbody* b = m.body.Get();
        if (!b) continue;
        const float mb = b->Mass();
        centre += b->WorldCenterOfMass() * mb;
        // Speeds are summed as magnitudes, so parts moving in opposite directions do not cancel
        // out. With 10 kg at 0.1 m/s and 30 kg at 0.02 m/s the mean is 1.6 / 40 = 0.04 m/s, which
        // is compared with restSpeed.
        momentum += Magnitude(b->Velocity()) * mb;
        mass += mb;
    }
    if (mass <= 0) return;
    centre /= mass;
    // A hit, a push or a new drive moves it on; a neighbour in a pile waking it does not.
    if (!_restAnchored || momentum / mass > restSpeed || Distance(centre, _restAnchor) > restDistance) {
        _restAnchored = true;
        _restAnchor = centre;
        _restTimer = 0;
        SetSettled(false);
        return;
    }
    _restTimer += dt;
    if (_restTimer < restTime) return;
    // Under restDistance in restTime: at rest. Each span is measured from where the last one
    // ended, so a heap that still creeps by a hair stays at rest while one that slides does not.
    SetSettled(true);
    _restAnchor = centre;
    _restTimer = 0;
}

void RagdollPuppet::FollowTargetScale() {
    Transform* root = targetRoot.Get();
    if (!root || _muscles.empty()) return;
    const Vector3 s = root->LossyScale();
    if (s == _appliedScale) return;
    Vector3 change;
    // The factor is relative to the scale already applied. Going from 1 to 1.5, a body 0.4 m from
    // the hips moves out to 0.6 m and grows by the same 1.5. An axis that was almost zero has no
    // usable ratio and is left as it is.
    for (int k = 0; k < 3; ++k) change[k] = std::fabs(_appliedScale[k]) > 1e-8f ? s[k] / _appliedScale[k] : 1.0f;
    _appliedScale = s;
    // The pose now, rescaled about the hips in the rig's frame: a limp body stays limp and whole.
    Rigidbody* hips = _muscles[0].body.Get();
    const Vector3 pivot = hips ? hips->transform().Position() : root->Position();
    const Quaternion frame = root->Rotation();
    const Quaternion toLocal = Inverse(frame);
    for (Muscle& m : _muscles) {
        Rigidbody* b = m.body.Get();
        if (!b) continue;
        Transform& t = b->transform();
        const Vector3 local = (toLocal * (t.Position() - pivot)) * change;
        t.SetPosition(pivot + frame * local);
        t.SetLocalScale(t.LocalScale() * change);
    }
}

// Pulls the bodies toward the sampled targets. Kinematic bodies are simply moved there. Active
// ones get joint drives, and while alive also a pin that pushes each centre of mass toward its
// goal.
void RagdollPuppet::DriveMuscles(float dt) {
    if (!_bodiesActive || _frozenStiff || dt <= 0) return;
    if (_mode == PuppetMode::Kinematic) {
        for (Muscle& m : _muscles)
            if (Rigidbody* b = m.body.Get()) {
                b->MovePosition(m.targetPosition);
                b->MoveRotation(m.targetRotation);
            }
        return;
    }
    const bool alive = _state == PuppetState::Alive;
    // A dead puppet with no tone left has nothing to drive once its drives are off.
    const bool noDeadDrive = !alive && deadMuscleWeight <= 0 && deadMuscleDamper <= 0;
    // The zero drives have to reach the joints once. That step sets _deadDrivesOff, and later
    // steps return here until the state changes or the dead settings are raised.
    if (noDeadDrive && _deadDrivesOff) return;
    const Vector3 gravityStep = Physics::Gravity() * dt;
    for (Muscle& m : _muscles) {
        Rigidbody* b = m.body.Get();
        if (!b || b->IsKinematic()) continue;
        const float mass = b->Mass();
        if (ConeTwistJoint* j = m.joint.Get()) {
            const Muscle& parent = _muscles[static_cast<size_t>(m.parent)];
            // The joint works relative to its parent, so the target is the bone's animated
            // rotation seen from the parent's. With the parent at 30 degrees and the child at 75
            // about the same axis, the drive aims for 45. This needs a valid parent index on a
            // muscle that has a joint.
            const Quaternion target = NormalizedQ(Inverse(parent.targetRotation) * m.targetRotation);
            float w = Clamp01(muscleWeight * m.props.muscleWeight * m.muscleWeightMlp);
            float damper = muscleDamper * m.props.muscleDamper * m.muscleDamperMlp;
            if (!alive) {
                w *= deadMuscleWeight;
                damper = deadMuscleDamper;
            }
            // Scaling by mass lets one setting suit light and heavy bodies: muscleSpring 100 at
            // weight 0.5 on a 4 kg body gives 200.
            const float spring = muscleSpring * w * mass;
            // A new drive target wakes a resting puppet (the joint wakes its bodies) and keeps it
            // up; with no spring it moves nothing, so an animation playing on under a dead body
            // does not keep it awake.
            if (!alive && spring > 0 && QuatDot(target, j->TargetRotation()) < 1.0f - 4e-7f) _restAnchored = false;
            j->SetTargetRotation(target);
            // Compared before SetDrive overwrites the old values. A changed drive may move the
            // body, so the rest watch starts over.
            if (!alive && (spring != j->Spring() || damper * mass != j->Damper())) _restAnchored = false;
            j->SetDrive(spring, damper * mass, maxForce * m.maxForceMlp * mass);
        }
        if (!alive) continue;
        float pin = Clamp01(pinWeight * m.props.pinWeight * m.pinWeightMlp);
        if (pin <= 0) continue;
        // The centre of mass is pinned, so end segments (forearms, shins, head) keep their direction.
        const Vector3 com = b->WorldCenterOfMass();
        // The offset from the bone to the body's centre of mass, turned as the animation would
        // have it.
        const Vector3 arm = m.targetRotation * b->CenterOfMass();
        const Vector3 goal = m.targetPosition + arm;
        const float dist = Distance(com, goal);
        // Weights below 1 fade faster than linearly when pinPow is above 1. With pin 0.5, pinPow
        // 4, falloff 5 and a 0.5 m gap, this is 0.0625 / 2.25, or about 0.028.
        const float w = std::pow(pin, pinPow) / (1 + dist * dist * pinDistanceFalloff);
        // The velocity that lands it on its target next step, gravity taken out. Rotations about
        // the segment are left to the joint drives.
        Vector3 want = (goal - com) / dt + m.mappedVelocity + Cross(m.mappedAngularVelocity, arm);
        // Only the missing velocity is added. The simulation adds gravity itself, so with -9.81
        // and a 0.02 s step the push carries an extra 0.196 m/s upward. VelocityChange ignores
        // mass, so the pin acts alike on light and heavy bodies.
        Vector3 dv = want - b->Velocity() - (b->UseGravity() ? gravityStep : Vec3Zero);
        b->AddForce(dv * w, ForceMode::VelocityChange);
    }
    _deadDrivesOff = noDeadDrive;
}

void RagdollPuppet::FrameStep(float dt) {
    if (!_initiated) InitiatePuppet();
    if (!_initiated) return;
    // Runs before the weights are read, so changes the behaviour makes to them show in this
    // frame's pose.
    if (_activeBehaviour) _activeBehaviour->OnBehaviourAfterFrame(dt);
    // A body lying still under a rig nothing animates: the same bones, bodies and weights as at
    // the last write give the same pose, so it is put back without reading the rig again.
    if (_bodiesActive && PoseInputsUnchanged()) {
        RewritePose();
        OnPoseWritten.Raise();
        return;
    }
    // Sampling must come before WritePose, or the targets would be taken from the physical pose.
    const bool still = SampleTargets(dt, true);
    const float goal = _mode == PuppetMode::Disabled ? 0.0f : 1.0f;
    // A full blend takes blendTime seconds: at 0.5 s and 0.02 s frames it moves 0.04 a frame and
    // is done in 25.
    _mappingBlend = blendTime > 0 ? MoveTowards(_mappingBlend, goal, dt / blendTime) : goal;
    if (_mode == PuppetMode::Disabled && _mappingBlend <= 0) SetBodiesActive(false);
    if (_bodiesActive) {
        WritePose();
        // Held only once the bones stopped moving, so the velocities read from them stay as read.
        if (still && !IsBlending()) HoldPoseInputs();
    }
    OnPoseWritten.Raise();
}

float RagdollPuppet::MappingWeight(const Muscle& m) const {
    return Clamp01(mappingWeight * m.props.mappingWeight * m.mappingWeightMlp) * _mappingBlend;
}

// Blends the bones toward the bodies by each muscle's weight and keeps the resulting local pose
// for RewritePose. Turning a bone carries its children along, so a child comes out right only if
// its parent stands earlier in the list.
void RagdollPuppet::WritePose() {
    for (Muscle& m : _muscles) {
        Transform* bone = m.target.Get();
        Transform* body = m.BodyTransform();
        if (!bone || !body) continue;
        const float w = MappingWeight(m);
        m.writtenWeight = w;
        if (w > 0) {
            // Only a muscle without a parent takes its body's position. The others just turn, so
            // the rig keeps its bone lengths even when the joints stretch.
            if (m.parent < 0) bone->SetPosition(Lerp(bone->Position(), body->Position(), w));
            bone->SetRotation(Slerp(bone->Rotation(), body->Rotation(), w));
            _wrote = true;
        }
        m.writtenLocalPosition = bone->LocalPosition();
        m.writtenLocalRotation = bone->LocalRotation();
    }
}

// Collects the bones lying between a muscle's bone and its parent muscle's bone, since moving one
// of them also changes the pose. With muscles on Hips and Chest and a Spine between them, Spine is
// stored. If the chain does not lead up to the parent's bone, _poseInputsKnown stays false and the
// pose is never held.
void RagdollPuppet::FindPoseInputs() {
    _poseInputs.clear();
    _poseInputsKnown = false;
    Transform* root = targetRoot.Get();
    if (!root) return;
    for (const Muscle& m : _muscles) {
        Transform* bone = m.target.Get();
        if (!bone) return;
        const Muscle* parent = m.parent >= 0 ? &_muscles[static_cast<size_t>(m.parent)] : nullptr;
        const Transform* stop = parent ? parent->target.Get() : root;
        Transform* t = bone->Parent();
        for (; t && t != stop; t = t->Parent())
            if (t == root) return;  // its parent muscle's bone is not above it
        if (!t) return;
        for (t = bone->Parent(); t != stop; t = t->Parent()) _poseInputs.push_back({t});
    }
    _poseInputsKnown = true;
}

// Notes what the pose just written depended on. _poseHeld is set last, so leaving early because a
// bone is gone keeps the full path in use.
void RagdollPuppet::HoldPoseInputs() {
    if (!_poseInputsKnown) return;
    for (PoseInput& in : _poseInputs) {
        const Transform* t = in.transform.Get();
        if (!t) return;
        in.localPosition = t->LocalPosition();
        in.localRotation = t->LocalRotation();
    }
    // Read now, so a change from here on moves their counts on.
    for (Muscle& m : _muscles)
        if (Transform* body = m.BodyTransform()) {
            body->Position();
            m.heldBodyMoves = body->Moves();
        }
    targetRoot->Position();
    _heldRootMoves = targetRoot->Moves();
    _heldScaleVersion = Transform::ScaleVersion();
    _poseHeld = true;
}

// Tells whether RewritePose may stand in for a full sample and write. The bones are compared with
// their animated values, not the written ones, which works because RestoreAnimatedPose has put
// them back by then.
bool RagdollPuppet::PoseInputsUnchanged() const {
    if (!_poseHeld || Transform::ScaleVersion() != _heldScaleVersion || IsBlending()) return false;
    const Transform* root = targetRoot.Get();
    if (!root || root->Moves() != _heldRootMoves) return false;
    // Bit for bit: any change at all takes the full read and write.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (const Muscle& m : _muscles) {
        const Transform* bone = m.target.Get();
        const Transform* body = m.BodyTransform();
        if (!bone || !body || body->Moves() != m.heldBodyMoves) return false;
        if (!same(MappingWeight(m), m.writtenWeight)) return false;
        if (!same(bone->LocalRotation(), m.animatedLocalRotation) ||
            !same(bone->LocalPosition(), m.animatedLocalPosition))
            return false;
    }
    for (const PoseInput& in : _poseInputs) {
        const Transform* t = in.transform.Get();
        if (!t || !same(t->LocalPosition(), in.localPosition) || !same(t->LocalRotation(), in.localRotation))
            return false;
    }
    return true;
}

// Puts back the local pose from the last WritePose. It uses the bones without a null check because
// PoseInputsUnchanged has just found them present, so it must not be called without that test.
void RagdollPuppet::RewritePose() {
    for (Muscle& m : _muscles) {
        if (m.writtenWeight <= 0) continue;
        Transform* bone = m.target.Get();
        if (m.parent < 0) bone->SetLocalPosition(m.writtenLocalPosition);
        bone->SetLocalRotation(m.writtenLocalRotation);
        _wrote = true;
    }
}

// Undoes WritePose or RewritePose, and does nothing if neither has written since the last restore.
// Positions go back only for muscles without a parent, the only ones whose position was written.
void RagdollPuppet::RestoreAnimatedPose() {
    if (!_wrote) return;
    _wrote = false;
    for (Muscle& m : _muscles) {
        Transform* bone = m.target.Get();
        if (!bone) continue;
        bone->SetLocalRotation(m.animatedLocalRotation);
        if (m.parent < 0) bone->SetLocalPosition(m.animatedLocalPosition);
    }
}

}  // namespace eng
