#pragma once
// Plugs tweens into the frame loop: "Tweens" runs right after the per-frame steps, before the
// routines of the frame, so a routine waiting on a tween resumes in the frame it ended.
#include "engine/core/Engine.h"

namespace eng {

class TweenModule : public EngineModule {
public:
    const char* ModuleName() const override { return "Tween"; }
    void Install(Engine& engine) override;
    void BeforeWorldTeardown() override;
};

}  // namespace eng
