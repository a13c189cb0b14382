/*
 * Exercises a puppet by giving it a pose to follow and something to be hit by. The walker moves
 * its own transform round a circle, swings the limbs with sine waves, and stops while the balance
 * behaviour is not standing. The thrower works from the physics step on its own timer and aims a
 * box at the hips. The two share no state and affect each other only through the puppet.
 */
#include "engine/puppet/PuppetLab.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/BalanceBehaviour.h"
#include "engine/puppet/RagdollPuppet.h"

namespace eng {

void PuppetLabWalker::Describe(Schema<PuppetLabWalker>& s) {
    s.Field("balance", &PuppetLabWalker::balance, "the puppet's balance behaviour; walks only while it stands")
        .Field("center", &PuppetLabWalker::center, "centre of the circle")
        .Field("radius", &PuppetLabWalker::radius, "metres")
        .Field("speed", &PuppetLabWalker::speed, "metres per second")
        .Field("strideRate", &PuppetLabWalker::strideRate, "strides per second")
        .Field("legSwing", &PuppetLabWalker::legSwing, "degrees")
        .Field("armSwing", &PuppetLabWalker::armSwing, "degrees");
}

void PuppetLabWalker::OnStart() {
    static constexpr const char* kBones[] = {"LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
                                             "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm"};
    // A bone that is not found stays empty, and Pose passes over it.
    for (size_t i = 0; i < _bones.size(); ++i) _bones[i] = transform().FindDeep(kBones[i]);
    Vector3 d = transform().Position() - center;
    // Takes x before z to match the sine and cosine in OnFrame, so angle 0 lies along +Z and an
    // offset of (3, 0, 0) gives 90 degrees. The walk starts at the walker's own bearing.
    _angle = std::atan2(d.x, d.z);
    // The lab's headless run is read from these lines.
    if (BalanceBehaviour* b = balance.Get())
        b->OnStateChanged.Add(this, [](BalanceState st) {
            // Indexed by the state's value, so the order must follow BalanceState.
            static constexpr const char* kSay[] = {"standing again", "knocked down", "getting up"};
            Log::Info("PuppetLab: puppet {}", kSay[static_cast<int>(st)]);
        }, this);
}

void PuppetLabWalker::OnFrame() {
    const float dt = Time::DeltaTime();
    BalanceBehaviour* b = balance.Get();
    // Without a balance behaviour it walks all the time.
    const bool walking = !b || b->IsStanding();
    // The gait fades in or out over half a second, so the limbs do not snap when the puppet falls
    // or stands again.
    _gait = MoveTowards(_gait, walking ? 1.0f : 0.0f, dt * 2);
    if (walking && radius > 0) {
        // Speed over radius is the turn in radians per second: 1.5 on a radius of 3 gives 0.5. The
        // test for a positive radius keeps out a division by zero.
        _angle += speed / radius * dt;
        // A GetUp may have moved us off the circle: walk back onto it.
        Vector3 onCircle = center + Vector3{std::sin(_angle), 0, std::cos(_angle)} * radius;
        // Moves at 1.5 times the walking speed, because the point on the circle itself moves at
        // that speed and could not be caught otherwise. The height is drawn to the centre's too.
        Vector3 pos = MoveTowards(transform().Position(), onCircle, speed * 1.5f * dt);
        Vector3 tangent{std::cos(_angle), 0, -std::sin(_angle)};
        Quaternion face = Slerp(transform().Rotation(), LookRotation(tangent, Vec3Up), Clamp01(dt * 4));
        transform().SetPositionAndRotation(pos, face);
    }
    // Scaled by the gait, so the stride slows down as well as shrinking. One stride is a full turn
    // of 2 pi.
    _phase += dt * strideRate * 2 * math::PI * _gait;
    Pose(_phase, _gait);
}

// The entries follow the order of kBones. Each leg swings against the other leg and against the
// arm on its own side, and a knee bends only in its own half of the cosine, so it never bends
// backwards. At amount 0 the legs are straight and only the upper arms' 4 degree spread remains.
void PuppetLabWalker::Pose(float phase, float amount) {
    const float s = std::sin(phase) * amount;
    const float c = std::cos(phase) * amount;
    const Quaternion pose[] = {
        Euler(-legSwing * s, 0, 0),
        Euler(legSwing * s, 0, 0),
        Euler(legSwing * 1.4f * std::max(0.0f, c), 0, 0),
        Euler(legSwing * 1.4f * std::max(0.0f, -c), 0, 0),
        Euler(armSwing * s, 0, 4),
        Euler(-armSwing * s, 0, -4),
        Euler(-15 * amount, 0, 0),
        Euler(-15 * amount, 0, 0),
    };
    for (size_t i = 0; i < _bones.size(); ++i)
        if (Transform* t = _bones[i].Get()) t->SetLocalRotation(pose[i]);
}

void PuppetLabThrower::Describe(Schema<PuppetLabThrower>& s) {
    s.Field("puppet", &PuppetLabThrower::puppet, "the puppet to throw at")
        .Field("firstDelay", &PuppetLabThrower::firstDelay, "seconds before the first box")
        .Field("interval", &PuppetLabThrower::interval, "seconds between boxes")
        .Field("speed", &PuppetLabThrower::speed, "launch speed, metres per second")
        .Field("mass", &PuppetLabThrower::mass, "kilograms per box")
        .Field("size", &PuppetLabThrower::size, "edge of a box, metres")
        .Field("launchDistance", &PuppetLabThrower::launchDistance, "metres from the puppet, to its side")
        .Field("launchHeight", &PuppetLabThrower::launchHeight, "metres above the puppet's hips")
        .Op("ThrowNow", &PuppetLabThrower::ThrowNow);
}

void PuppetLabThrower::OnPhysicsStep() {
    _timer += Time::DeltaTime();
    // The first delay holds until a box has really been thrown, since _thrown counts only
    // completed throws.
    const float due = _thrown == 0 ? firstDelay : interval;
    if (_timer >= due) ThrowNow();
}

void PuppetLabThrower::ThrowNow() {
    // Reset before the checks, so a throw that cannot be made waits a full delay instead of being
    // tried again at each step.
    _timer = 0;
    RagdollPuppet* p = puppet.Get();
    if (!p || p->Muscles().empty()) return;
    Rigidbody* hips = p->Muscles()[0].body.Get();
    if (!hips) return;
    // At most one thrown box is kept; the last one goes before the new one is made.
    if (GameObject* old = _box.Get()) World::Get().Destroy(old);
    const Vector3 aim = hips->transform().Position() + Vec3Up * 0.2f;
    // From the walker's side, so the box meets the body rather than chasing it.
    const Vector3 side = hips->transform().Rotation() * Vec3Right;
    const Vector3 from = aim + Normalized(ProjectOnPlane(side, Vec3Up)) * launchDistance + Vec3Up * launchHeight;
    GameObject* box = World::Get().CreateObject("Thrown Box", gameObject().GetScene());
    box->transform().SetPosition(from);
    box->AddComponent<BoxCollider>()->SetSize(Vector3{size, size, size});
    auto* body = box->AddComponent<Rigidbody>();
    body->SetMass(mass);
    // A lob that lands on the hips: flight time from the distance, gravity made up vertically.
    float t = Distance(from, aim) / std::max(speed, 0.1f);
    // Lead a walking target.
    const Vector3 lead = aim + ProjectOnPlane(hips->Velocity(), Vec3Up) * t;
    t = Distance(from, lead) / std::max(speed, 0.1f);
    Vector3 v = (lead - from) / t;
    // Over the flight gravity pulls the box down by half of g times t squared, so half of g times
    // t is added upwards: about 2.45 metres per second for 0.5 seconds.
    v.y += 0.5f * 9.81f * t;
    body->SetVelocity(v);
    _box = box;
    ++_thrown;
    Log::Info("PuppetLab: box {} thrown", _thrown);
}

// A type registers itself on first use, so asking for both here makes them known without other
// code touching them.
void RegisterPuppetLabComponents() {
    TypeOf<PuppetLabWalker>();
    TypeOf<PuppetLabThrower>();
}

}  // namespace eng
