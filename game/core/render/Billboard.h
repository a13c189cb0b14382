#pragma once
// Keeps a label or sprite turned toward the main camera, after everything else has moved.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class Billboard : public eng::Component {
    ENG_COMPONENT(Billboard, eng::Component)
public:
    static void Describe(eng::Schema<Billboard>&) {}

    // Run-time state
    eng::Ref<eng::Camera> _camera;

protected:
    void OnStart() override { _camera = eng::Camera::main(); }
    void OnLateFrame() override;
};
