#pragma once
// Plugs animation into the frame loop: "Animation" (after the per-frame steps) updates every
// animator in Normal mode; "PhysicsAnimation" (each physics step) updates those in AnimatePhysics
// mode and then delivers every animator's root motion, once per step.
#include "engine/core/Engine.h"

namespace eng {

class AnimationModule : public EngineModule {
public:
    const char* ModuleName() const override { return "Animation"; }
    void Install(Engine& engine) override;
};

// Makes the animation types known to scene and asset files.
void RegisterAnimationComponents();

}  // namespace eng
