/*
 * Moves one foot by writing the goal of a leg solver, which bends the leg to reach it. Each frame
 * the goal is put back on the ground under the last step position, and once the foot lags enough a
 * routine swings it to a new foothold. stepProgress is the shared state: below 1 the foot swings,
 * from 1 it has landed and settles, and at 2 the leg is free again. The rays write their result
 * into hit, whose normal AfterIK uses to tilt the foot once the solver has run.
 */
#include "game/titan/MechSpiderLeg.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/damage/StaticExploder.h"
#include "game/titan/MechSpider.h"

using eng::Vector3;

void MechSpiderLeg::Describe(eng::Schema<MechSpiderLeg>& s) {
    s.Field("mechSpider", &MechSpiderLeg::mechSpider, "the mech body")
        .Field("unSync", &MechSpiderLeg::unSync, "partner leg: no step starts while it swings")
        .Field("offset", &MechSpiderLeg::offset, "the foothold's offset from the foot's first place, body axes")
        .Field("minDelay", &MechSpiderLeg::minDelay, "least seconds between a step's end and the next start")
        .Field("maxOffset", &MechSpiderLeg::maxOffset, "how far the foot may lag behind its foothold")
        .Field("stepSpeed", &MechSpiderLeg::stepSpeed, "steps per second")
        .Field("footHeight", &MechSpiderLeg::footHeight, "the foot's height above the ground")
        .Field("velocityPrediction", &MechSpiderLeg::velocityPrediction, "seconds ahead of the motion the foothold lies")
        .Field("raycastFocus", &MechSpiderLeg::raycastFocus, "degrees the foothold rays lean toward the body")
        .Field("yOffset", &MechSpiderLeg::yOffset, "the foot's lift over the step's progress 0..1")
        .Field("foot", &MechSpiderLeg::foot, "the foot bone, turned to the ground")
        .Field("footUpAxis", &MechSpiderLeg::footUpAxis, "the foot's local up; zero: taken at creation")
        .Field("footRotationSpeed", &MechSpiderLeg::footRotationSpeed, "how fast the foot follows the ground")
        .Field("sand", &MechSpiderLeg::sand, "dust at the touch-down")
        .Field("_stepPlayer", &MechSpiderLeg::_stepPlayer, "played at each touch-down")
        .Field("_stepDamage", &MechSpiderLeg::_stepDamage, "damage of the touch-down blast")
        .Field("_hitLayers", &MechSpiderLeg::_hitLayers, "layers of the touch-down blast");
}

void MechSpiderLeg::OnCreate() {
    ik = GetComponent<eng::LegSolver>();
    // The start delay is spread by where the leg hangs on the mech (its hip) instead of drawn from
    // the game's one random sequence: loading a Titan then leaves every seeded draw of the scene
    // (bots, the boss) as it was.
    eng::LegSolver* solver = ik.Get();
    const Vector3 hip = solver && !solver->points.empty() && solver->points[0] ? solver->points[0]->LocalPosition()
                                                                              : transform().LocalPosition();
    // Repeat wraps the value into 0..1, so the delay stays below kStartDelayMax. It depends on the
    // hip's local position alone: a hip at (0, 0, 0) gives 0, and two legs with equal hips start
    // together.
    _startDelay = eng::Repeat(std::sin(hip.x * 12.9898f + hip.y * 4.1414f + hip.z * 78.233f) * 43758.547f, 1.0f) *
                  kStartDelayMax;
    // Until the first step the ground is followed under the foot, not under the world's origin.
    if (eng::LegSolver* s = ik.Get(); s && s->LastPoint()) _lastStepPosition = s->LastPoint()->Position();
    if (eng::Transform* f = foot.Get()) {
        // Stores which local direction of the foot points to world up in its creation pose, so the
        // foot should stand flat when the leg is created, or footUpAxis should be set by hand.
        if (eng::SqrMagnitude(footUpAxis) == 0) footUpAxis = eng::Inverse(f->Rotation()) * eng::Vec3Up;
        lastFootLocalRotation = f->LocalRotation();
        if (eng::LegSolver* s = ik.Get()) s->OnPostUpdate.Add(this, &MechSpiderLeg::AfterIK);
    }
}

void MechSpiderLeg::OnDestroy() {
    if (eng::LegSolver* s = ik.Get()) s->OnPostUpdate.Remove(this, &MechSpiderLeg::AfterIK);
}

void MechSpiderLeg::OnStart() { StartRoutine(StartSteps()); }

eng::Transform* MechSpiderLeg::Body() const {
    MechSpider* m = mechSpider.Get();
    if (!m) return nullptr;
    // Without a body of its own, the mech's transform serves; without a mech there is no body, and
    // callers fall back to world up or give up the step.
    return m->body ? m->body.Get() : &m->transform();
}

float MechSpiderLeg::Scale() const { return mechSpider ? mechSpider->scale : 1.0f; }
int MechSpiderLeg::Layers() const { return mechSpider ? mechSpider->raycastLayers : eng::Physics::DefaultRaycastLayers; }
float MechSpiderLeg::RaycastHeight() const { return (mechSpider ? mechSpider->raycastHeight : 10.0f) * Scale(); }

Vector3 MechSpiderLeg::position() const {
    const eng::LegSolver* s = ik.Get();
    return s ? s->ikPosition : transform().Position();
}

void MechSpiderLeg::position(Vector3 p) {
    // Without a solver a written goal is dropped, and the getter keeps returning the transform's
    // position.
    if (eng::LegSolver* s = ik.Get()) s->ikPosition = p;
}

eng::Routine MechSpiderLeg::StartSteps() {
    // The legs do not all start in step.
    co_await eng::WaitSeconds{_startDelay};
    hit = eng::RaycastHit{};
    stepProgress = 1;
    eng::LegSolver* s = ik.Get();
    eng::Transform* footEnd = s ? s->LastPoint() : nullptr;
    position(footEnd ? footEnd->Position() : transform().Position());
    _lastStepPosition = position();
    hit.point = position();
    // The foothold is kept in the body's local space, so it travels and turns with the body. The
    // offset is turned by the body's rotation and scaled before it is converted.
    if (eng::Transform* b = Body()) defaultPosition = b->InverseTransformPoint(position() + b->Rotation() * offset * Scale());
    // A first step on the spot: it ends with stepProgress at 2, which lets OnFrame begin real
    // steps. It also plays the touch-down effects and the blast once.
    StartRoutine(Step(position(), position()));
}

Vector3 MechSpiderLeg::GetStepTarget(bool& stepFound, float focus, float distance) {
    eng::Transform* b = Body();
    stepFound = false;
    if (!b) return position();
    stepTarget = b->TransformPoint(defaultPosition);
    // At a velocity of 5 units per second and a prediction of 0.2 s, the foothold lies 1 unit
    // ahead.
    if (MechSpider* m = mechSpider.Get()) stepTarget += m->velocity * velocityPrediction;
    Vector3 up = b->Up();
    const Vector3 toBody = b->Position() - position();
    // A positive focus tilts the ray's start toward the body, so below the foothold the ray runs
    // outward; a negative focus does the reverse and searches inward, under the body.
    up = eng::AngleAxis(focus, eng::Cross(up, toBody)) * up;
    const float height = RaycastHeight();
    // The ray passes through the foothold itself: with height 10 and distance 5 it is 15 long and
    // ends 5 below. The returned point counts only when stepFound is true.
    stepFound = eng::Physics::Raycast(stepTarget + up * height, -up, hit, height + distance, Layers(),
                                      eng::QueryTriggerInteraction::Ignore);
    return hit.point + hit.normal * footHeight * Scale();
}

void MechSpiderLeg::UpdatePosition(float distance) {
    eng::Transform* b = Body();
    const Vector3 up = b ? b->Up() : eng::Vec3Up;
    const float height = RaycastHeight();
    // On a miss the goal is left where it was, so a foot over a gap does not drop.
    if (eng::Physics::Raycast(_lastStepPosition + up * height, -up, hit, height + distance, Layers(),
                              eng::QueryTriggerInteraction::Ignore))
        position(hit.point + hit.normal * footHeight * Scale());
}

void MechSpiderLeg::OnFrame() {
    const float reach = (mechSpider ? mechSpider->raycastDistance : 5.0f) * Scale();
    UpdatePosition(reach);
    // stepProgress starts at 1, so this also holds the leg back during its start delay and its
    // first step.
    if (IsStepping() || eng::Time::TimeF() < lastStepTime + minDelay) return;
    // The test looks one way only; for two legs to wait for each other, each must name the other
    // as its partner.
    if (unSync && unSync->IsStepping()) return;
    bool found = false;
    Vector3 target = GetStepTarget(found, raycastFocus, reach);
    // The second try leans the other way and reaches three times as deep, for edges where the
    // first ray finds no ground.
    if (!found) target = GetStepTarget(found, -raycastFocus, reach * 3);
    if (!found) return;
    // The random share of the limit is drawn only when it can matter: a standing mech then takes
    // nothing from the game's one random sequence, which the rest of the scene shares.
    const float lag = eng::Distance(position(), target);
    const float limit = maxOffset * Scale();
    // With a limit of 1, a lag of 0.85 never steps, a lag of 1.2 always does, and one of 1.0 steps
    // only when the draw is not above 1.0. The draw is repeated every frame, so a lag in between
    // soon leads to a step.
    if (lag < limit * kLagFactorMin || lag < limit * eng::Random::Range(kLagFactorMin, kLagFactorMax)) return;
    StopAllRoutines();
    StartRoutine(Step(position(), target));
}

eng::Routine MechSpiderLeg::Step(Vector3 start, Vector3 target) {
    stepProgress = 0;
    while (stepProgress < 1) {
        // At stepSpeed 5 a swing takes 0.2 s. The last addition may pass 1, hence the clamp on the
        // path and the exact target set after the loop.
        stepProgress += eng::Time::DeltaTime() * stepSpeed;
        eng::Transform* b = Body();
        const Vector3 up = b ? b->Up() : eng::Vec3Up;
        position(eng::Lerp(start, target, eng::Clamp01(stepProgress)) + up * yOffset.Evaluate(stepProgress) * Scale());
        // UpdatePosition casts its ray here, so the column it follows has to move along with the
        // swinging foot.
        _lastStepPosition = position();
        co_await eng::WaitNextFrame{};
    }
    position(target);
    _lastStepPosition = position();
    if (eng::FeedbackPlayer* fb = _stepPlayer.Get()) fb->Play();
    StaticExploder::ExplodeInPostiton(target, kStepBlastRadius, _hitLayers, kStepBlastImpulse, _stepDamage);
    if (eng::ParticleSystem* p = sand.Get()) {
        eng::Transform* b = Body();
        const Vector3 up = b ? b->Up() : eng::Vec3Up;
        // The goal floats footHeight above the ground; taking that height off again puts the dust
        // at the sole.
        p->transform().SetPosition(position() - up * footHeight * Scale());
        p->Emit(kSandParticles);
    }
    lastStepTime = eng::Time::TimeF();
    // The partner is freed after half the delay, this leg only after all of it: with minDelay 0.2
    // the partner may step 0.1 s after the touch-down and this leg 0.2 s after it, which favours
    // alternating steps.
    co_await eng::WaitSeconds{minDelay * 0.5f};
    stepProgress = 2;
}

void MechSpiderLeg::AfterIK() {
    eng::Transform* f = foot.Get();
    if (!f) return;
    // Each frame starts from the pose stored at creation; otherwise the tilt below would be added
    // on top of the last one.
    f->SetLocalRotation(lastFootLocalRotation);
    // Before the first ray hits there is no ground normal to follow.
    if (eng::SqrMagnitude(hit.normal) > 0)
        smoothHitNormal = eng::Slerp(smoothHitNormal, hit.normal, eng::Time::DeltaTime() * footRotationSpeed);
    // Turns the foot by the shortest way from its current up to the smoothed normal, which keeps
    // its heading as far as possible. At 0.02 s and a speed of 10 the normal covers a fifth of the
    // remaining way per frame.
    f->SetRotation(eng::FromToRotation(f->Rotation() * footUpAxis, smoothHitNormal) * f->Rotation());
}
