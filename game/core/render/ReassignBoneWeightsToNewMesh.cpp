/*
 * A request sets a flag, OnFrame consumes it, and Reassign then looks up every bone of the skinned
 * mesh by name under the new armature.
 */
#include "game/core/render/ReassignBoneWeightsToNewMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace {
// Depth first: the transform itself, then its children in order.
eng::Transform* FindByName(eng::Transform* t, const std::string& name) {
    // Names must match exactly, and the starting transform counts too. With duplicate names the
    // first in this order wins.
    if (t->gameObject().Name() == name) return t;
    for (eng::Transform* c : t->Children())
        if (eng::Transform* f = FindByName(c, name)) return f;
    return nullptr;
}
}  // namespace

void ReassignBoneWeightsToNewMesh::Describe(eng::Schema<ReassignBoneWeightsToNewMesh>& s) {
    s.Field("_newArmature", &ReassignBoneWeightsToNewMesh::_newArmature, "the root of the skeleton to bind to")
        .Field("_rootBoneName", &ReassignBoneWeightsToNewMesh::_rootBoneName, "the name of its root bone")
        .Field("_reassign", &ReassignBoneWeightsToNewMesh::_reassign, "rebind on the next frame")
        .Op("Reassign", &ReassignBoneWeightsToNewMesh::RequestReassign);
}

void ReassignBoneWeightsToNewMesh::OnFrame() {
    if (!_reassign) return;
    // Cleared before the work, so a failed attempt logs one warning instead of one per frame.
    _reassign = false;
    Reassign();
}

void ReassignBoneWeightsToNewMesh::Reassign() {
    eng::Transform* armature = _newArmature.Get();
    if (!armature) {
        eng::Log::Warning("No new armature assigned");
        return;
    }
    eng::Transform* root = FindByName(armature, _rootBoneName);
    if (!root) {
        eng::Log::Warning("Root bone not found");
        return;
    }
    auto* skinned = GetComponent<eng::SkinnedMeshRenderer>();
    if (!skinned) {
        eng::Log::Warning("SkinnedMeshRenderer not found");
        return;
    }
    // The armature, root bone and mesh have been checked by now, so a failure above leaves the old
    // binding whole.
    skinned->rootBone = root;
    // Entries are replaced in place, keeping their number and order, because a skinned mesh's
    // vertex weights refer to bones by index. Each bone searches the armature from its top.
    for (eng::Ref<eng::Transform>& bone : skinned->bones) {
        eng::Transform* old = bone.Get();
        if (!old) continue;
        if (eng::Transform* match = FindByName(armature, old->gameObject().Name())) bone = match;
    }
    eng::Log::Info("Bones reassigned successfully.");
}
