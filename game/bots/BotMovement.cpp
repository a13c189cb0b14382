/*
 * Steers a bot through its navigation agent, either between random attention points or towards a
 * given target or direction. Move picks a new point on arrival, while the MoveTo overloads set a
 * destination or push the agent directly. Most steering calls do nothing unless the agent is
 * enabled and on the mesh.
 */
#include "game/bots/BotMovement.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/bots/AttentionPoints.h"

void BotMovement::Describe(eng::Schema<BotMovement>& s) {
    s.Op("ChangeDirection", &BotMovement::ChangeDirection)
        .Op("SetSpeed", &BotMovement::SetSpeed)
        .Op("Activate", &BotMovement::Activate)
        .Op("Deactivate", &BotMovement::Deactivate)
        .Op("Jump", &BotMovement::Jump);
}

void BotMovement::OnCreate() { _agent = GetComponent<eng::NavMeshAgent>(); }
void BotMovement::OnStart() { ChangeDirection(); }

bool BotMovement::AgentReady() const {
    eng::NavMeshAgent* a = _agent.Get();
    return a && a->IsActiveAndEnabled() && a->IsOnNavMesh();
}

// With no points registered yet (a scene without them) the bot keeps its old destination.
void BotMovement::ChangeDirection() {
    if (!AgentReady()) return;
    AttentionPoints* points = AttentionPoints::Navigation.Get();
    if (!points || points->Points.empty()) return;
    const int i = eng::Random::Range(0, static_cast<int>(points->Points.size()));
    if (eng::Transform* p = points->Points[static_cast<size_t>(i)].Get()) _agent->SetDestination(p->Position());
}

void BotMovement::Move() {
    eng::NavMeshAgent* a = _agent.Get();
    if (!a) return;
    // Arrival means within one unit, height included.
    if (eng::Distance(transform().Position(), a->Destination()) <= 1) ChangeDirection();
}

void BotMovement::MoveTo(eng::Transform* target) {
    if (!target || !AgentReady()) return;
    _agent->SetDestination(target->Position());
}

void BotMovement::MoveTo(eng::Vector3 direction) {
    if (!AgentReady()) return;
    direction.y = 0;
    const float len = eng::Magnitude(direction);
    // Tiny vectors become zero to avoid dividing by almost nothing. For example, (3, 5, 4)
    // flattens to length 5 and gives (0.6, 0, 0.8), so the bot moves 3 units per second whatever
    // the input length.
    direction = len > 0.00001f ? direction / len : eng::Vec3Zero;
    _agent->Move(direction * 3.0f * eng::Time::DeltaTime());
}

void BotMovement::Warp(eng::Vector3 position) {
    eng::NavMeshAgent* a = _agent.Get();
    // The agent is off while the transform jumps, so it can't hold the old position; afterwards it
    // is on, even if it was off before.
    if (a) a->SetEnabled(false);
    transform().SetPosition(position);
    if (a) a->SetEnabled(true);
}

void BotMovement::SetSpeed(float speed) {
    if (eng::NavMeshAgent* a = _agent.Get()) a->SetSpeed(speed);
}

void BotMovement::Activate() {
    eng::NavMeshAgent* a = _agent.Get();
    if (!a || a->Enabled()) return;
    a->SetEnabled(true);
    if (a->IsOnNavMesh()) a->Resume();
}

void BotMovement::Deactivate() {
    eng::NavMeshAgent* a = _agent.Get();
    if (!a || !a->Enabled()) return;
    // Stopping comes before disabling, because it needs an agent that is still on the mesh;
    // Activate reverses the order.
    if (a->IsOnNavMesh()) a->Stop();
    a->SetEnabled(false);
}

void BotMovement::Jump() {
    // While the flag is set, further calls raise no event.
    if (_isJumped) return;
    _isJumped = true;
    OnJump.Raise();
}
