#pragma once
// Runs the enabled IK solvers once per frame, right after the animation step ("IK").
#include "engine/core/Engine.h"

namespace eng {

class IkModule : public EngineModule {
public:
    const char* ModuleName() const override { return "IK"; }
    void Install(Engine& engine) override;
};

inline constexpr const char* kIkStep = "IK";

// Makes the IK component types known to scene files.
void RegisterIkComponents();

}  // namespace eng
