#pragma once
// The puppet behaviour of a ragdoll that lost its balance: it sets the body's Fall state and
// blends a writhe-or-fall animation by the ragdoll's height above ground and vertical speed.
#include <memory>

#include "engine/animation/AnimState.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Routine.h"
#include "engine/fsm/StateMachine.h"
#include "engine/puppet/PuppetBehaviour.h"
#include "game/player/Fall.h"

class CustomCharacterAnimation;
class CustomFallBehaviour;

class CustomFallBehaviour : public eng::PuppetBehaviour {
    ENG_COMPONENT(CustomFallBehaviour, eng::PuppetBehaviour)
public:
    static void Describe(eng::Schema<CustomFallBehaviour>& s);

    // Settings
    eng::Ref<CustomCharacterAnimation> _characterAnimation;
    std::shared_ptr<eng::LinearBlendSetup> _fallMixer;  // 0 writhing, 1 falling
    int raycastLayers = 0;
    float writheHeight = 4;
    float writheYVelocity = 1;
    float blendSpeed = 3;
    float blendMappingSpeed = 1;
    bool canEnd = false;
    float minTime = 1.5f;
    float maxEndVelocity = 0.5f;
    eng::PuppetEvent onEnd;

    // State
    float _fallBlend = 0;
    float timer = 0;
    bool endTriggered = false;
    std::shared_ptr<Fall> SFall;

    // Makes what a fall needs (the blend state, the activation routine's frame) now, once the
    // body's mixer is there, so the first fall in play allocates nothing.
    void Prepare();

protected:
    void OnInitiate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnReactivate() override;
    void OnBehaviourPhysicsStep(float dt) override;
    void OnBehaviourAfterFrame(float dt) override;
    void OnResurrection() override;
    void OnMuscleReconnected(eng::Muscle& m) override;

private:
    eng::Routine SmoothActivate();
    bool _warned = false;
};
