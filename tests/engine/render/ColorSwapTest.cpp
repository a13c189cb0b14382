// Recolouring an instance: matching renderer colours below the swap change, drawn colours follow,
// other instances, other colours and renderers with a material asset of their own do not.
#include <gtest/gtest.h>

#include "engine/core/Paths.h"
#include "engine/render/ColorSwap.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Loads two instances that share one blue, one of them under a ColorSwap, and reads back the
// colour each renderer would draw with. The swap has to be in effect as soon as the load returns,
// since no step runs before the first checks. The same component is then given new colour lists
// and applied by hand.
static bool registered = (testing_support::AddRegistrar(&RegisterRenderComponents), true);

TEST(ColorSwap, RecoloursMatchingRenderersOfItsInstanceOnly) {
    testing_support::TestWorld tw;
    tw.engine().AddModule<RenderModule>();
    // Written before the scene loads because Painted names this file as its material. It holds the
    // very blue being swapped, so only the asset reference sets Painted apart from Shirt.
    std::string mat = tw.DataDir() + "/blue.json";
    ASSERT_TRUE(Paths::WriteFileAtomic(mat, R"({"type": "Material", "colors": {"_BaseColor": [0.2, 0.42, 0.78, 1]}})"));
    tw.LoadSceneText(R"({"objects": [
        {"name": "Red", "components": [{"type": "ColorSwap", "from": [[0.2, 0.42, 0.78, 1]], "to": [[0.8, 0.1, 0.1, 1]]}],
         "children": [
            {"name": "Shirt", "components": [{"type": "MeshRenderer", "color": [0.2, 0.42, 0.78]}]},
            {"name": "Sleeve", "active": false, "children": [
                {"name": "Cap", "components": [{"type": "MeshRenderer", "color": [0.2, 0.42, 0.78]}]}]},
            {"name": "Skin", "components": [{"type": "MeshRenderer", "color": [0.93, 0.76, 0.62]}]},
            {"name": "Painted", "components": [{"type": "MeshRenderer", "color": [0.2, 0.42, 0.78],
                                                 "materials": [{"asset": ")" + mat + R"("}]}]}
         ]},
        {"name": "Plain", "children": [{"name": "Shirt", "components": [{"type": "MeshRenderer", "color": [0.2, 0.42, 0.78]}]}]}
    ]})");
    // The shared material's colour wins when there is one, otherwise the renderer's own field is
    // read. Paths start at the named root, which keeps the two Shirts apart.
    auto colorOf = [&](const char* root, const char* path) {
        Transform* t = tw.FindInScene(root)->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        MeshRenderer* r = t->gameObject().GetComponent<MeshRenderer>();
        return r->SharedMaterial() ? r->SharedMaterial()->color() : r->color;
    };
    EXPECT_NEAR(colorOf("Red", "Shirt").r, 0.8f, 1e-5f) << "drawn in the new colour";
    EXPECT_NEAR(colorOf("Red", "Sleeve/Cap").r, 0.8f, 1e-5f) << "inactive pieces too, for when they show";
    EXPECT_NEAR(colorOf("Red", "Skin").r, 0.93f, 1e-5f);
    EXPECT_NEAR(colorOf("Red", "Painted").r, 0.2f, 1e-5f) << "a material asset keeps its look";
    EXPECT_NEAR(colorOf("Plain", "Shirt").r, 0.2f, 1e-5f) << "another instance is untouched";

    auto* swap = tw.FindInScene("Red")->GetComponent<ColorSwap>();
    swap->from = {{0.93f, 0.76f, 0.62f, 1}};
    swap->to = {{0.3f, 0.2f, 0.1f, 1}};
    // One match, Skin: Shirt and Cap are already 0.8 red, and Painted's blue is not in the new
    // list.
    EXPECT_EQ(swap->Apply(), 1);
    EXPECT_NEAR(colorOf("Red", "Skin").r, 0.3f, 1e-5f) << "applied again at run time";
}

}  // namespace
