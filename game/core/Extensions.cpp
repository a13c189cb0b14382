/*
 * Moves a skinned mesh onto another rig by swapping its bone references, either matched by name
 * through GetBoneMap or copied slot for slot, and sets a world scale by working out the local one.
 */
#include "game/core/Extensions.h"

#include "engine/core/Log.h"

std::unordered_map<std::string, eng::Transform*> Extensions::GetBoneMap(const eng::SkinnedMeshRenderer& skin) {
    std::unordered_map<std::string, eng::Transform*> map;
    map.reserve(skin.bones.size());
    for (const eng::Ref<eng::Transform>& b : skin.bones)
        if (eng::Transform* t = b.Get()) map[t->gameObject().Name()] = t;
    return map;
}

void Extensions::CopyBonesFrom(eng::SkinnedMeshRenderer& target, const eng::SkinnedMeshRenderer& source) {
    std::unordered_map<std::string, eng::Transform*> map = GetBoneMap(source);
    // Starts as empty slots of the target's own length, because skin weights address bones by
    // position. With target bones Hip, Arm and source bones Arm, Hip the result is the source's
    // Hip, then its Arm. A slot that was empty before stays empty without a log entry.
    std::vector<eng::Ref<eng::Transform>> bones(target.bones.size());
    for (size_t i = 0; i < target.bones.size(); ++i) {
        eng::Transform* own = target.bones[i].Get();
        if (!own) continue;
        const std::string& name = own->gameObject().Name();
        auto it = map.find(name);
        if (it == map.end()) {
            // The editor would also pause here; a build just logs.
            eng::Log::Error("{} failed to get the bone, {}, from {}", target.gameObject().Name(), name,
                            source.gameObject().Name());
            continue;
        }
        bones[i] = it->second;
    }
    target.bones = std::move(bones);
}

void Extensions::FastCopyBonesFrom(eng::SkinnedMeshRenderer& target, const eng::SkinnedMeshRenderer& source) {
    target.bones = source.bones;
    target.rootBone = source.rootBone;
}

void Extensions::SetGlobalScale(eng::Transform& t, const eng::Vector3& scale) {
    t.SetLocalScale(eng::Vec3One);
    // With the local scale at one, this reads the scale of the parents alone. Under parents scaled
    // by 2, a wanted 3 becomes a local 1.5; the parents' scale must not be 0 on an axis.
    eng::Vector3 w = t.LossyScale();
    t.SetLocalScale({scale.x / w.x, scale.y / w.y, scale.z / w.z});
}
