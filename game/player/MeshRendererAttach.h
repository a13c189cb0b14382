#pragma once
// Rebinds a skinned piece to the body's bones by name at start, with the body's root bone.
#include "engine/render/Renderer.h"

class MeshRendererAttach : public eng::Component {
    ENG_COMPONENT(MeshRendererAttach, eng::Component)
public:
    static void Describe(eng::Schema<MeshRendererAttach>& s);

    // Settings
    eng::Ref<eng::SkinnedMeshRenderer> _sourceRenderer;
    eng::Ref<eng::SkinnedMeshRenderer> _replaceRenderer;

protected:
    void OnStart() override;
};
