#pragma once
// Makes the feedback player known to scene and template files.
#include "engine/core/Engine.h"

namespace eng {

class FeedbackModule : public EngineModule {
public:
    const char* ModuleName() const override { return "Feedback"; }
    void Install(Engine& engine) override;
};

void RegisterFeedbackComponents();

}  // namespace eng
