/*
 * Puts separate pieces on a rig once, in OnStart: skinned pieces are given the source's bones,
 * loose ones are reparented by name. BoneMapOf builds the name lookup and Rehome consumes it. Both
 * are static and keep no state, so BodySkin runs them with its own lists.
 */
#include "game/player/BonesCloneSimple.h"

#include "engine/core/GameObject.h"
#include "game/core/Extensions.h"

void BonesCloneSimple::Describe(eng::Schema<BonesCloneSimple>& s) {
    s.Field("_sourceRenderer", &BonesCloneSimple::_sourceRenderer, "the body's skinned mesh whose bones are shared")
        .Field("_replaceRenderers", &BonesCloneSimple::_replaceRenderers, "skinned pieces that take the bones")
        .Field("_additionalRenderers", &BonesCloneSimple::_additionalRenderers, "further skinned pieces that take the bones")
        .Field("_notSkinnedElements", &BonesCloneSimple::_notSkinnedElements, "loose pieces moved under their bones")
        .Field("_rigRoot", &BonesCloneSimple::_rigRoot, "the rig searched for bones without a skinned source");
}

BonesCloneSimple::BoneMap BonesCloneSimple::BoneMapOf(const eng::SkinnedMeshRenderer* source, eng::Transform* rigRoot) {
    if (source) return Extensions::GetBoneMap(*source);
    BoneMap map;
    if (!rigRoot) return map;
    // The walk is depth first with the last child's branch taken first, and the root itself is
    // included. emplace leaves an existing key alone, so of several transforms with one name the
    // first visited stays in the map.
    std::vector<eng::Transform*> stack{rigRoot};
    while (!stack.empty()) {
        eng::Transform* t = stack.back();
        stack.pop_back();
        map.emplace(t->gameObject().Name(), t);  // the one nearest the root wins
        for (eng::Transform* c : t->Children()) stack.push_back(c);
    }
    return map;
}

void BonesCloneSimple::Rehome(const std::vector<eng::Ref<eng::Transform>>& elements, const BoneMap& bones) {
    for (const auto& ref : elements) {
        eng::Transform* t = ref.Get();
        if (!t) continue;
        // The current parent's name is the lookup key, so it has to be read before the piece is
        // moved.
        eng::Transform* parent = t->Parent();
        auto it = parent ? bones.find(parent->gameObject().Name()) : bones.end();
        // A piece with no parent, or whose parent has no namesake, is hidden instead of being left
        // off the rig.
        if (it == bones.end()) {
            t->gameObject().SetActive(false);
            continue;
        }
        // The local pose is taken before the move and written back after it. A piece 0.1 above its
        // old "Head" parent ends up 0.1 above the rig's "Head".
        const eng::Vector3 p = t->LocalPosition();
        const eng::Quaternion r = t->LocalRotation();
        t->SetParent(it->second, false);
        t->SetLocalPosition(p);
        t->SetLocalRotation(r);
    }
}

void BonesCloneSimple::OnStart() {
    eng::SkinnedMeshRenderer* src = _sourceRenderer.Get();
    if (src) {
        for (auto& r : _replaceRenderers)
            if (eng::SkinnedMeshRenderer* s = r.Get()) Extensions::FastCopyBonesFrom(*s, *src);
        for (auto& r : _additionalRenderers)
            if (eng::SkinnedMeshRenderer* s = r.Get()) Extensions::FastCopyBonesFrom(*s, *src);
    }
    // Runs without a skinned source too. With no rig root either, the map is empty and the pieces
    // are hidden.
    if (!_notSkinnedElements.empty()) Rehome(_notSkinnedElements, BoneMapOf(src, _rigRoot.Get()));
}
