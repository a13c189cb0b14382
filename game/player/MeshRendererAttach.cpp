/*
 * Binds the piece once at start and needs both renderers: with either missing, the piece keeps its
 * bones. The root bone is assigned separately, after the bones are copied.
 */
#include "game/player/MeshRendererAttach.h"

#include "game/core/Extensions.h"

void MeshRendererAttach::Describe(eng::Schema<MeshRendererAttach>& s) {
    s.Field("_sourceRenderer", &MeshRendererAttach::_sourceRenderer, "the body's skinned mesh")
        .Field("_replaceRenderer", &MeshRendererAttach::_replaceRenderer, "the piece rebound to its bones");
}

void MeshRendererAttach::OnStart() {
    eng::SkinnedMeshRenderer* src = _sourceRenderer.Get();
    eng::SkinnedMeshRenderer* dst = _replaceRenderer.Get();
    if (!src || !dst) return;
    Extensions::CopyBonesFrom(*dst, *src);
    dst->rootBone = src->rootBone;
}
