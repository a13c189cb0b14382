#pragma once
// Walks a bot on the navigation mesh: toward a random attention point, toward a target, or
// straight along a direction.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/navigation/NavMeshAgent.h"

class BotMovement : public eng::Component {
    ENG_COMPONENT(BotMovement, eng::Component)
public:
    static void Describe(eng::Schema<BotMovement>& s);

    eng::Event<> OnJump;

    void ChangeDirection();
    void Move();
    void MoveTo(eng::Transform* target);
    void MoveTo(eng::Vector3 direction);
    void Warp(eng::Vector3 position);
    void SetSpeed(float speed);
    void Activate();
    void Deactivate();
    void Jump();
    eng::NavMeshAgent* Agent() const { return _agent.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool AgentReady() const;

    eng::Ref<eng::NavMeshAgent> _agent;
    bool _isJumped = false;
};
