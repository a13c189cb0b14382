#pragma once
// Plugs the puppets into the frame loop: muscles are driven before each simulation
// ("PuppetMuscles"), the pose is read and written after the animation and IK steps
// ("PuppetWrite", raising OnPoseWritten), and the write is undone once the frame is drawn
// ("PuppetRestore") so the animated pose never takes in the physical one. It also gives
// the IK grounders the physics ray query.
#include "engine/core/Engine.h"

namespace eng {

class RagdollPuppet;

class PuppetModule : public EngineModule {
public:
    const char* ModuleName() const override { return "Puppet"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;

    static void RunPhysicsStep(float dt);
    static void RunFrameStep(float dt);
    static void RunRestore();
};

namespace puppet_detail {
void Register(RagdollPuppet* p);
void Unregister(RagdollPuppet* p);
}  // namespace puppet_detail

// Makes the puppet component types known to scene files.
void RegisterPuppetComponents();

}  // namespace eng
