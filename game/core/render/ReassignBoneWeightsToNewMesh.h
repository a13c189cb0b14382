#pragma once
// Rebinds the skinned mesh on its object to another skeleton (a skin bought for another body):
// set `_reassign` and the next frame each bone is replaced by the new armature's bone of the same
// name. Bones without a match stay as they were.
#include <string>

#include "engine/core/Component.h"

class ReassignBoneWeightsToNewMesh : public eng::Component {
    ENG_COMPONENT(ReassignBoneWeightsToNewMesh, eng::Component)
public:
    static void Describe(eng::Schema<ReassignBoneWeightsToNewMesh>& s);

    // Settings
    eng::Ref<eng::Transform> _newArmature;
    std::string _rootBoneName = "Hips";
    bool _reassign = false;  // a one-shot request

    void Reassign();
    void RequestReassign() { _reassign = true; }

protected:
    void OnFrame() override;
};
