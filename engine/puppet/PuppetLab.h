#pragma once
// The PuppetLab demo scene's two helpers: a walker that moves the animated character around a
// circle with a simple gait while the puppet stands, and a thrower that hurls boxes at the puppet.
#include <array>

#include "engine/core/Component.h"

namespace eng {

class RagdollPuppet;
class BalanceBehaviour;

class PuppetLabWalker : public Component {
    ENG_COMPONENT(PuppetLabWalker, Component)
public:
    static void Describe(Schema<PuppetLabWalker>& s);

    // Settings
    Ref<BalanceBehaviour> balance;
    Vector3 center{0, 0, 0};
    float radius = 3;
    float speed = 1.2f;        // metres per second along the circle
    float strideRate = 1.8f;   // steps per second of each leg
    float legSwing = 28;       // degrees
    float armSwing = 18;

    // Run-time state
    float Angle() const { return _angle; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Pose(float phase, float amount);
    // The posed bones, found at start: a name search through the rig every frame costs a crowd dear.
    std::array<Ref<Transform>, 8> _bones;
    float _angle = 0;
    float _phase = 0;
    float _gait = 0;  // 0 idle pose, 1 full stride
};

class PuppetLabThrower : public Component {
    ENG_COMPONENT(PuppetLabThrower, Component)
public:
    static void Describe(Schema<PuppetLabThrower>& s);

    // Settings
    Ref<RagdollPuppet> puppet;
    float firstDelay = 3;
    float interval = 10;
    float speed = 14;
    float mass = 25;
    float size = 0.45f;
    float launchDistance = 5;
    float launchHeight = 1.2f;

    // Run-time state
    int Thrown() const { return _thrown; }
    void ThrowNow();

protected:
    void OnPhysicsStep() override;

private:
    Ref<GameObject> _box;
    float _timer = 0;
    int _thrown = 0;
};

void RegisterPuppetLabComponents();

}  // namespace eng
