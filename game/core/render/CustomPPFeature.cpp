/*
 * Keeps a pass structure supplied with what it needs: materials once at creation, target size and
 * camera handles each late frame.
 */
#include "game/core/render/CustomPPFeature.h"

#include "engine/render/Camera.h"

void CustomPPFeature::Describe(eng::Schema<CustomPPFeature>& s) {
    s.Field("_featureShader", &CustomPPFeature::_featureShader, "shader of the feature material")
        .Field("_compositeShader", &CustomPPFeature::_compositeShader, "shader of the composite material");
}

void CustomPPFeature::OnCreate() {
    _featireMaterial = std::make_shared<eng::Material>(_featureShader);
    _compositeMaterial = std::make_shared<eng::Material>(_compositeShader);
    // The pass shares ownership of the same two materials, so OnDestroy has to clear the pass as
    // well as the members to let them go.
    _pass._featireMaterial = _featireMaterial;
    _pass._compositeMaterial = _compositeMaterial;
}

// The camera is set up for the frame after every step has run.
void CustomPPFeature::OnLateFrame() {
    eng::Camera* cam = eng::Camera::main();
    // With no main camera the pass keeps its previous size and handles.
    if (!cam) return;
    _pass._descriptor = {cam->PixelWidth(), cam->PixelHeight()};
    _pass._cameraColorTargetHandle = cam;
    _pass._cameraDepthTargetHandle = cam;
}

void CustomPPFeature::OnDestroy() {
    _pass = {};
    _featireMaterial.reset();
    _compositeMaterial.reset();
}
