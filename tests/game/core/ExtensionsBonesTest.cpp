/*
 * Checks how one skinned mesh takes over another rig's bones, either matched by name or copied
 * outright. Each test builds two small rigs with the fixture, runs the copy and compares bone
 * pointers, since bones of both rigs share names and a name alone would not show whose bone was
 * bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/core/Extensions.h"
#include "tests/support/TestWorld.h"

namespace {

// Two rigs whose bones are named alike, each with a skinned mesh bound to its own bones.
struct Rigs : ::testing::Test {
    testing_support::TestWorld tw;

    // Builds a root named after the owner, with the bones and a mesh object as its direct
    // children. Everything in the caller's list is bound to the mesh, so it must start empty;
    // afterwards it holds the bones in slot order.
    eng::SkinnedMeshRenderer* Skin(const std::string& owner, const std::vector<std::string>& boneNames,
                                   std::vector<eng::Transform*>& bones) {
        eng::GameObject* root = tw.Create(owner);
        for (const std::string& n : boneNames) bones.push_back(&tw.Create(n, root)->transform());
        auto* skin = tw.Create(owner + "Mesh", root)->AddComponent<eng::SkinnedMeshRenderer>();
        for (eng::Transform* b : bones) skin->bones.push_back(b);
        // The first bone serves as the root; a rig without bones has none.
        skin->rootBone = bones.empty() ? nullptr : bones[0];
        return skin;
    }
};

TEST_F(Rigs, CopyBonesFromBindsByNameKeepingTheRoot) {
    std::vector<eng::Transform*> own, body;
    auto* target = Skin("Implant", {"Hips", "Spine", "Head"}, own);
    // The source lists its bones in another order and has one extra, so copying slot by slot would
    // fail: Hips is slot 0 in the target but 1 in the source.
    auto* source = Skin("Body", {"Head", "Hips", "Spine", "Hand"}, body);
    Extensions::CopyBonesFrom(*target, *source);
    ASSERT_EQ(target->bones.size(), 3u);
    EXPECT_EQ(target->bones[0].Get(), body[1]);
    EXPECT_EQ(target->bones[1].Get(), body[2]);
    EXPECT_EQ(target->bones[2].Get(), body[0]);
    // Only the bone list is rebound; the root still belongs to the target's own rig.
    EXPECT_EQ(target->rootBone.Get(), own[0]);
    EXPECT_EQ(eng::Log::Errors(), 0);
}

TEST_F(Rigs, AMissingBoneIsLoggedAndLeftEmpty) {
    std::vector<eng::Transform*> own, body;
    auto* target = Skin("Implant", {"Hips", "Tail", "Head"}, own);
    auto* source = Skin("Body", {"Hips", "Head"}, body);
    Extensions::CopyBonesFrom(*target, *source);
    ASSERT_EQ(target->bones.size(), 3u);
    EXPECT_EQ(target->bones[0].Get(), body[0]);
    // The slot stays in place, empty, so Head keeps index 2; closing the gap would shift the later
    // bones.
    EXPECT_FALSE(target->bones[1]);
    EXPECT_EQ(target->bones[2].Get(), body[1]);
    EXPECT_TRUE(eng::Log::Contains("ImplantMesh failed to get the bone, Tail, from BodyMesh"));
}

TEST_F(Rigs, BoneMapLetsTheLaterOfTwoNamesWin) {
    std::vector<eng::Transform*> bones;
    auto* skin = Skin("Body", {"Hips", "Hand", "Hand"}, bones);
    auto map = Extensions::GetBoneMap(*skin);
    // Three bones give two entries, because both Hands share a key.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["Hand"], bones[2]);
}

TEST_F(Rigs, FastCopyTakesTheBonesAndRootAsTheyAre) {
    std::vector<eng::Transform*> own, body;
    auto* target = Skin("Implant", {"A"}, own);
    auto* source = Skin("Body", {"X", "Y"}, body);
    Extensions::FastCopyBonesFrom(*target, *source);
    // No names are matched here: the list grows from one bone to two, and the root is taken from
    // the source too.
    ASSERT_EQ(target->bones.size(), 2u);
    EXPECT_EQ(target->bones[1].Get(), body[1]);
    EXPECT_EQ(target->rootBone.Get(), body[0]);
}

}  // namespace
