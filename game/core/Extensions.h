#pragma once
// Shared helpers: rebinding skinned meshes to another rig's bones (implants, skins), world
// scale, and dropping empty entries from handle lists.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

class Extensions {
public:
    // Rebinds each of the target's bones to the source bone of the same name; a name missing in
    // the source is logged and left empty. The root bone is kept.
    static void CopyBonesFrom(eng::SkinnedMeshRenderer& target, const eng::SkinnedMeshRenderer& source);
    // Bone object name to bone; of two bones with one name the later wins.
    static std::unordered_map<std::string, eng::Transform*> GetBoneMap(const eng::SkinnedMeshRenderer& skin);
    // Takes the source's bone list and root bone as they are (rigs known to match).
    static void FastCopyBonesFrom(eng::SkinnedMeshRenderer& target, const eng::SkinnedMeshRenderer& source);

    // Gives the transform this world scale whatever its parents' scales.
    static void SetGlobalScale(eng::Transform& t, const eng::Vector3& scale);

    // The entries in order, without missing or destroyed ones.
    template <class T>
    static std::vector<eng::Ref<T>> CheckArray(const std::vector<eng::Ref<T>>& items) {
        std::vector<eng::Ref<T>> out;
        out.reserve(items.size());
        for (const eng::Ref<T>& r : items)
            if (r) out.push_back(r);
        return out;
    }
};
