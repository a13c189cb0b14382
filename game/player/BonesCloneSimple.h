#pragma once
// Puts skin pieces on the body's rig at start: skinned pieces take the source's bones, loose
// pieces move under the rig bone named like their current parent (or are hidden when the rig has
// no such bone). Without a skinned source the rig is the hierarchy of `_rigRoot`.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

class BonesCloneSimple : public eng::Component {
    ENG_COMPONENT(BonesCloneSimple, eng::Component)
public:
    static void Describe(eng::Schema<BonesCloneSimple>& s);

    using BoneMap = std::unordered_map<std::string, eng::Transform*>;

    // Settings
    eng::Ref<eng::SkinnedMeshRenderer> _sourceRenderer;
    std::vector<eng::Ref<eng::SkinnedMeshRenderer>> _replaceRenderers;
    std::vector<eng::Ref<eng::SkinnedMeshRenderer>> _additionalRenderers;
    std::vector<eng::Ref<eng::Transform>> _notSkinnedElements;
    eng::Ref<eng::Transform> _rigRoot;

    // Bone name to bone: the skinned source's, else every transform under `rigRoot`.
    static BoneMap BoneMapOf(const eng::SkinnedMeshRenderer* source, eng::Transform* rigRoot);
    // Moves each element under the bone named like its parent, keeping its local pose.
    static void Rehome(const std::vector<eng::Ref<eng::Transform>>& elements, const BoneMap& bones);

protected:
    void OnStart() override;
};
