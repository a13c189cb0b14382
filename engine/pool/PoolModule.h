#pragma once
// Plugs the object pool into the frame loop: "PoolReturns" runs the due delayed returns at the
// start of each frame, beside the delayed destroys.
#include "engine/core/Engine.h"

namespace eng {

class PoolModule : public EngineModule {
public:
    const char* ModuleName() const override { return "Pool"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;
};

}  // namespace eng
