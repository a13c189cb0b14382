#pragma once
// Plugs the camera brains into the frame loop: a "CameraBrain" step first in PostLateUpdate, so
// it sees every after-frame step's work and runs before "Render".
#include "engine/core/Engine.h"

namespace eng {

class CameraModule : public EngineModule {
public:
    CameraModule();
    const char* ModuleName() const override { return "Camera"; }
    void Install(Engine& engine) override;
};

// Makes the camera layer's component types known to scene files.
void RegisterCameraComponents();

}  // namespace eng
