#pragma once
// The game's own render feature: a pass scheduled before post-processing that holds a feature
// material and a composite material made from its two shaders and follows the main camera's
// target size. It records no drawing yet; switched by RenderFeatureToggler like any feature.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
};

// What the pass needs each frame: its materials and the camera target it renders into.
struct PostProcessPass {
    std::shared_ptr<eng::Material> _featireMaterial;
    std::shared_ptr<eng::Material> _compositeMaterial;
    RenderTextureDescriptor _descriptor;
    eng::Ref<eng::Component> _cameraColorTargetHandle;  // the camera whose colour it reads
    eng::Ref<eng::Component> _cameraDepthTargetHandle;
};

class CustomPPFeature : public eng::Component {
    ENG_COMPONENT(CustomPPFeature, eng::Component)
public:
    static void Describe(eng::Schema<CustomPPFeature>& s);

    // Settings
    eng::ShaderKind _featureShader = eng::ShaderKind::Unlit;
    eng::ShaderKind _compositeShader = eng::ShaderKind::Unlit;

    // Run-time state
    std::shared_ptr<eng::Material> _featireMaterial;
    std::shared_ptr<eng::Material> _compositeMaterial;
    PostProcessPass _pass;

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;
};
