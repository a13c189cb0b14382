/*
 * Sends a navigation agent from one random point to the next and feeds its speed to the animator.
 * OnCreate settles the speed and makes the first pick; after that OnFrame polls the agent for
 * arrival, picks again and eases _walkBlend.
 */
#include "game/bots/WalkingBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void WalkingBehaviour::Describe(eng::Schema<WalkingBehaviour>& s) {
    s.Field("IsActive", &WalkingBehaviour::IsActive, "stored only")
        .Field("_animator", &WalkingBehaviour::_animator, "the walker's animator (optional)")
        .Field("_walkParameter", &WalkingBehaviour::_walkParameter, "the walk blend's parameter")
        .Field("_maxSpeed", &WalkingBehaviour::_maxSpeed, "a runner's speed, and the blend's full scale")
        .Field("_walkSpeed", &WalkingBehaviour::_walkSpeed, "a walker's speed")
        .Field("_possibleTargets", &WalkingBehaviour::_possibleTargets, "where it may walk")
        .Op("SetNextPathTarget", &WalkingBehaviour::SetNextPathTarget);
}

void WalkingBehaviour::OnCreate() {
    _t = &transform();
    ai = GetComponent<eng::NavMeshAgent>();
    // Drawn once: 0.1 falls below kRunnerShare and gives _maxSpeed, 0.6 gives _walkSpeed.
    if (eng::NavMeshAgent* agent = ai.Get()) agent->SetSpeed(eng::Random::Value() < kRunnerShare ? _maxSpeed : _walkSpeed);
    SetNextPathTarget();
}

void WalkingBehaviour::SetNextPathTarget() {
    eng::NavMeshAgent* agent = ai.Get();
    if (!agent || _possibleTargets.empty()) return;
    const int pick = eng::Random::Range(0, static_cast<int>(_possibleTargets.size()));
    // An empty slot leaves the old destination in place; as long as the agent reads as arrived,
    // the next frame draws again.
    if (eng::Transform* target = _possibleTargets[static_cast<size_t>(pick)].Get()) agent->SetDestination(target->Position());
}

void WalkingBehaviour::OnFrame() {
    eng::NavMeshAgent* agent = ai.Get();
    if (!agent) return;
    // An agent not yet on the mesh had its first pick refused; it reads as arrived and picks again.
    if (agent->ReachedDestination()) SetNextPathTarget();
    // Walkers and runners are both measured against _maxSpeed, so at the defaults a walker at full
    // pace gives 1.5 / 3.5, about 0.43, and a runner 1. The test avoids dividing by zero.
    const float ratio = _maxSpeed > 0 ? eng::Magnitude(agent->Velocity()) / _maxSpeed : 0.0f;
    const float dt = eng::Time::DeltaTime();
    // A frame of 0.05 s closes a quarter of the gap; from 0.2 s on the clamp lands on the ratio
    // without overshooting.
    _walkBlend += (ratio - _walkBlend) * eng::Clamp01(dt / kBlendTime);
    if (eng::Animator* anim = _animator.Get()) anim->SetFloat(_walkParameter, _walkBlend);
}
