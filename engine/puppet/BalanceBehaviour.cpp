/*
 * Runs a small state machine whose result is the pin and muscle multipliers on the puppet's
 * muscles. The physics step makes the gradual changes and decides when to rise, while contacts
 * take pin away or knock the puppet down at once; both reach the down state through LoseBalance.
 * GetUp is the one way from Unpinned to GettingUp, and the physics step ends it when the pins are
 * back. Muscle 0 is taken as the hips throughout.
 */
#include "engine/puppet/BalanceBehaviour.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"

namespace eng {

void BalanceBehaviour::Describe(Schema<BalanceBehaviour>& s) {
    s.Field("collisionLayers", &BalanceBehaviour::collisionLayers, "layers whose bodies can knock the puppet")
        .Field("collisionThreshold", &BalanceBehaviour::collisionThreshold, "impulses below this are ignored")
        .Field("knockOutImpulse", &BalanceBehaviour::knockOutImpulse, "an impulse this strong loses balance at once")
        .Field("collisionResistance", &BalanceBehaviour::collisionResistance, "impulse that takes a muscle's pin from 1 to 0")
        .Field("regainPinSpeed", &BalanceBehaviour::regainPinSpeed, "pin regained per second while standing")
        .Field("knockOutDistance", &BalanceBehaviour::knockOutDistance, "hips this far from the pose lose balance")
        .Field("unpinnedMuscleWeight", &BalanceBehaviour::unpinnedMuscleWeight, "muscle multiplier while unpinned")
        .Field("canGetUp", &BalanceBehaviour::canGetUp, "gets up after losing balance")
        .Field("minUnpinnedTime", &BalanceBehaviour::minUnpinnedTime, "seconds down before getting up")
        .Field("maxGetUpVelocity", &BalanceBehaviour::maxGetUpVelocity, "the hips must be this slow to get up")
        .Field("getUpTime", &BalanceBehaviour::getUpTime, "seconds to regain the pins when getting up")
        .Field("groundLayers", &BalanceBehaviour::groundLayers, "ground under the hips when getting up")
        .Field("onLoseBalance", &BalanceBehaviour::onLoseBalance, "when balance is lost")
        .Field("onGetUpProne", &BalanceBehaviour::onGetUpProne, "when getting up from the belly")
        .Field("onGetUpSupine", &BalanceBehaviour::onGetUpSupine, "when getting up from the back")
        .Field("onRegainBalance", &BalanceBehaviour::onRegainBalance, "when standing again")
        .Op("LoseBalance", &BalanceBehaviour::LoseBalance)
        .Op("GetUp", &BalanceBehaviour::GetUp);
}

// Restarts the timer even when the state stays the same, and raises OnStateChanged before the
// caller triggers its own puppet event.
void BalanceBehaviour::SetBalanceState(BalanceState s) {
    _state = s;
    _timer = 0;
    OnStateChanged.Raise(s);
}

// Overwrites the values of every muscle, so pin that single hits had taken is forgotten.
void BalanceBehaviour::SetMultipliers(float pin, float muscle) {
    if (RagdollPuppet* p = puppet.Get())
        for (Muscle& m : p->Muscles()) {
            m.pinWeightMlp = pin;
            m.muscleWeightMlp = muscle;
        }
}

void BalanceBehaviour::OnInitiate() { _state = BalanceState::Standing; }

void BalanceBehaviour::OnActivate() {
    // Back from another behaviour (a fall): the body is down and gets up from here.
    if (_everActive) {
        // LoseBalance is not used here: it returns early when already Unpinned, which would leave
        // the old timer running, and it triggers onLoseBalance, which could switch straight to
        // another behaviour.
        SetMultipliers(0, unpinnedMuscleWeight);
        SetBalanceState(BalanceState::Unpinned);
    }
    _everActive = true;
}

void BalanceBehaviour::LoseBalance() {
    if (_state == BalanceState::Unpinned) return;
    SetMultipliers(0, unpinnedMuscleWeight);
    SetBalanceState(BalanceState::Unpinned);
    // Comes last because the event may switch behaviours, and by then the multipliers and the
    // state are already settled.
    if (RagdollPuppet* p = puppet.Get()) onLoseBalance.Trigger(*p);
}

// Checks only that the puppet is alive and down. The conditions on canGetUp, time and speed are in
// the physics step, so a direct call skips them.
void BalanceBehaviour::GetUp() {
    RagdollPuppet* p = puppet.Get();
    if (!p || !p->IsAlive() || _state != BalanceState::Unpinned || p->Muscles().empty()) return;
    Transform* root = p->targetRoot.Get();
    Rigidbody* hips = p->Muscles()[0].body.Get();
    if (!root || !hips) return;
    // Belly down is prone. The head end of the hips points where a prone body will face; a
    // supine body sits up facing its feet.
    const Quaternion hr = hips->transform().Rotation();
    // Hips whose forward points straight up give 1 and count as supine, straight down gives -1 and
    // counts as prone; exactly level counts as supine.
    _supine = Dot(hr * Vec3Forward, Vec3Up) >= 0;
    Vector3 headward = ProjectOnPlane(hr * Vec3Up, Vec3Up);
    // With the hips upright or upside down their up axis has no horizontal part, so the forward
    // axis supplies the direction.
    if (SqrMagnitude(headward) < 1e-6f) headward = ProjectOnPlane(hr * Vec3Forward, Vec3Up);
    Vector3 forward = Normalized(_supine ? -headward : headward);
    Vector3 pos = hips->transform().Position();
    RaycastHit hit;
    // The ray starts 0.5 above the hips and is 3 long, so it finds ground down to 2.5 below them.
    // If it meets nothing, or one of the puppet's own muscles, the root keeps its present height.
    if (Physics::Raycast(pos + Vec3Up * 0.5f, Vec3Down, hit, 3.0f, groundLayers, QueryTriggerInteraction::Ignore) &&
        p->MuscleIndex(hit.rigidbody) < 0)
        pos.y = hit.point.y;
    else
        pos.y = root->Position().y;
    // Only the animated character moves; the bodies rise by regaining their pins.
    root->SetPositionAndRotation(pos, SqrMagnitude(forward) > 0 ? LookRotation(forward, Vec3Up) : root->Rotation());
    SetBalanceState(BalanceState::GettingUp);
    (_supine ? onGetUpSupine : onGetUpProne).Trigger(*p);
}

void BalanceBehaviour::OnBehaviourPhysicsStep(float dt) {
    RagdollPuppet* p = puppet.Get();
    if (!p || p->Muscles().empty()) return;
    // Counts in each state but is read only in Unpinned; every state change sets it back to 0.
    _timer += dt;
    Muscle& hips = p->Muscles()[0];
    Rigidbody* hb = hips.body.Get();
    switch (_state) {
        case BalanceState::Standing: {
            // Frozen is a wait (a long fall, until the landing says live or die): the body goes
            // limp in the air but has not lost its balance, so the landing is still the one to
            // decide. Dead is down for good.
            if (p->State() == PuppetState::Frozen) return;
            if (!p->IsAlive()) {
                LoseBalance();
                return;
            }
            // Only the pin is restored, since hits lower the pin alone. At the default speed of 1
            // a pin knocked down to 0.55 is whole again after 0.45 seconds.
            for (Muscle& m : p->Muscles()) m.pinWeightMlp = MoveTowards(m.pinWeightMlp, 1, regainPinSpeed * dt);
            // The distance is judged in Active mode alone. It is separate from the pins: a fully
            // loosened puppet still stands until its hips drift beyond knockOutDistance.
            if (hb && p->Mode() == PuppetMode::Active &&
                Distance(hb->transform().Position(), hips.targetPosition) > knockOutDistance)
                LoseBalance();
            break;
        }
        case BalanceState::Unpinned:
            // Speed is tested at this step only, not over the whole wait, so hips that slid for
            // longer than minUnpinnedTime rise on the first slow step.
            if (canGetUp && p->IsAlive() && _timer >= minUnpinnedTime && hb && Magnitude(hb->Velocity()) < maxGetUpVelocity)
                GetUp();
            break;
        case BalanceState::GettingUp: {
            // A getUpTime of 0 or less finishes in one step. With 1.5 seconds and a dt of 0.02 a
            // pin gains about 0.0133 a step, so it takes about 75 steps.
            const float step = getUpTime > 0 ? dt / getUpTime : 1;
            bool done = true;
            for (Muscle& m : p->Muscles()) {
                m.pinWeightMlp = MoveTowards(m.pinWeightMlp, 1, step);
                m.muscleWeightMlp = MoveTowards(m.muscleWeightMlp, 1, step);
                // Only the pins decide the end. They start at 0 while the muscle multipliers start
                // at unpinnedMuscleWeight, so at the default 0.3 the muscles are back first.
                done = done && m.pinWeightMlp >= 1;
            }
            // Death is tested before done, so a puppet that dies on its last step goes down again
            // instead of standing.
            if (!p->IsAlive()) {
                LoseBalance();
            } else if (done) {
                SetBalanceState(BalanceState::Standing);
                onRegainBalance.Trigger(*p);
            }
            break;
        }
    }
}

void BalanceBehaviour::OnResurrection() {
    // Dead bodies lie where they fell; they get up from the unpinned state.
    if (_state == BalanceState::Standing) return;
    SetMultipliers(0, unpinnedMuscleWeight);
    // A body already Unpinned keeps its timer, so the time it lay dead counts towards
    // minUnpinnedTime.
    if (_state != BalanceState::Unpinned) SetBalanceState(BalanceState::Unpinned);
}

// A muscle that rejoins while the puppet is down takes on the same limpness as the rest. During
// GettingUp it starts from 0, which holds back the end of that state until its own pin is full.
void BalanceBehaviour::OnMuscleReconnected(Muscle& m) {
    if (_state != BalanceState::Standing) {
        m.pinWeightMlp = 0;
        m.muscleWeightMlp = unpinnedMuscleWeight;
    }
}

// Repeats the state and life tests of OnMuscleCollision; the two must change together, or contacts
// that method would act on are not heard.
bool BalanceBehaviour::WantsMuscleCollisions() const {
    const RagdollPuppet* p = puppet.Get();
    return p && _state == BalanceState::Standing && p->IsAlive();
}

void BalanceBehaviour::OnMuscleCollision(int muscle, const Collision& c) {
    RagdollPuppet* p = puppet.Get();
    // Static ground never knocks; a limp (frozen or dead) body has nothing left to lose.
    if (!p || _state != BalanceState::Standing || muscle < 0 || !c.rigidbody || !p->IsAlive()) return;
    // Contacts between the puppet's own limbs do not count as hits.
    if (p->MuscleIndex(c.rigidbody) >= 0) return;
    // Each bit of the mask is a layer: a body on layer 8 counts only if bit 8 is set. A contact
    // without a game object passes.
    if (c.gameObject && ((collisionLayers >> c.gameObject->Layer()) & 1) == 0) return;
    const float impulse = Magnitude(c.impulse);
    if (impulse < collisionThreshold) return;
    if (impulse >= knockOutImpulse) {
        LoseBalance();
        return;
    }
    Muscle& m = p->Muscles()[static_cast<size_t>(muscle)];
    // With the defaults an impulse of 50 takes (50 - 5) / 100 = 0.45, so a full pin drops to 0.55.
    // Further hits add up and stop at 0.
    m.pinWeightMlp = std::max(0.0f, m.pinWeightMlp - (impulse - collisionThreshold) / collisionResistance);
}

}  // namespace eng
