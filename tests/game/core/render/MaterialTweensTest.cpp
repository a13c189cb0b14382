// Material swaps and eases: the listed renderers switch and reach the target value at the
// forward time, renderers outside the list keep theirs, and the way back ends on the recorded
// material; ReplaceExt keeps the old colour and main texture by bit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenModule.h"
#include "game/GameComponents.h"
#include "game/core/render/MaterialColorTweener.h"
#include "game/core/render/MaterialPropertyTweener.h"
#include "game/core/render/ReplaceMaterials.h"
#include "game/core/render/ReplaceMaterialsSameRenderers.h"
#include "game/core/render/TweenRenderersMaterialProperty.h"
#include "tests/support/TestWorld.h"

namespace {

// The comma expression runs while statics are initialized, so the components are known before a
// test builds its world. The value itself has no use.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterRenderComponents), true);

using MatPtr = std::shared_ptr<eng::Material>;

// Makes a new material on each call, so tests can tell materials apart by pointer as well as by
// colour.
MatPtr Mat(eng::Color c, float dissolve = 0) {
    auto m = std::make_shared<eng::Material>(eng::ShaderKind::Lit);
    m->SetColor("_BaseColor", c);
    m->SetFloat("_Dissolve", dissolve);
    return m;
}

// Three renderers; the components under test list the first two.
struct Materials : ::testing::Test {
    testing_support::TestWorld tw;
    std::vector<eng::MeshRenderer*> r;
    // One material shared by all three renderers. A tween that wrote to it directly would also
    // change the renderer outside the list.
    MatPtr original = Mat({0.2f, 0.2f, 0.2f, 1});
    MatPtr target = Mat({0, 0, 0, 1});

    void SetUp() override {
        // Without the tween module nothing would advance the eases when the world steps.
        tw.engine().AddModule<eng::TweenModule>();
        for (int i = 0; i < 3; ++i) {
            auto* m = tw.Create("Part" + std::to_string(i))->AddComponent<eng::MeshRenderer>();
            m->SetMaterials({original});
            r.push_back(m);
        }
    }
    template <class C>
    C* Make() {
        C* c = tw.Create("Tweener")->AddComponent<C>();
        // The list is set after AddComponent has returned, so a component has to read it when it
        // is used, not when it is created.
        c->_renderers = {r[0], r[1]};
        return c;
    }
    // Reads whatever material the renderer holds now, so it follows both a swap and the easing of
    // a copy.
    float Red(int i) { return r[i]->SharedMaterial()->GetColor("_BaseColor").r; }
    float Dissolve(int i) { return r[i]->SharedMaterial()->GetFloat("_Dissolve"); }
};

TEST_F(Materials, ColorTweenerReachesTheTargetAtItsTimeAndComesBackToTheRecordedMaterial) {
    auto* t = Make<MaterialColorTweener>();
    t->_targetMaterial = target;
    t->_propertyName = "_BaseColor";
    t->_targetValue = {1, 1, 1, 1};
    t->_forwardTime = 2;
    t->_backwardTime = 1;
    t->Process();
    // The material to come back to is recorded before the switch; recording it afterwards would
    // make Unprocess end on the target material.
    EXPECT_EQ(t->_defaultMaterial, original);
    EXPECT_TRUE(t->_isMaterialSwitched);
    tw.StepSeconds(1);
    // Red eases from the target material's 0 to 1 over 2 s. After 1 s OutSine gives sin(0.5 * 90
    // degrees), about 0.71, where a linear ease would give 0.5. The tolerance leaves room for a
    // frame more or less.
    EXPECT_NEAR(Red(0), std::sin(0.25f * 3.14159265f), 0.03f) << "OutSine, half way";
    tw.StepSeconds(1.05f);
    for (int i : {0, 1}) EXPECT_FLOAT_EQ(Red(i), 1) << i;
    EXPECT_EQ(r[2]->SharedMaterial(), original) << "not in the list";
    EXPECT_FLOAT_EQ(target->GetColor("_BaseColor").r, 0) << "the asset itself is not eased";

    // The way back takes 1 s: at 0.9 s an eased material is still in place, and at 1.1 s the
    // recorded one is back by pointer, not just by colour.
    t->Unprocess();
    tw.StepSeconds(0.9f);
    EXPECT_NE(r[0]->SharedMaterial(), original);
    tw.StepSeconds(0.2f);
    EXPECT_EQ(r[0]->SharedMaterial(), original);
    EXPECT_EQ(r[1]->SharedMaterial(), original);
}

TEST_F(Materials, AnUnscaledColorTweenRunsWhileTheGameIsPaused) {
    auto* t = Make<MaterialColorTweener>();
    t->_targetMaterial = target;
    t->_propertyName = "_BaseColor";
    t->_isUnscaled = true;
    t->_forwardTime = 0.5f;
    // At scale 0 a tween on game time would stand still. The 40 frames must therefore cover the
    // 0.5 s in unscaled time. _targetValue keeps its default, whose red is 1.
    eng::Time::SetTimeScale(0);
    t->Process();
    tw.Step(40);
    // The scale is global, so it is restored before anything else can depend on it.
    eng::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(Red(0), 1);
}

TEST_F(Materials, PropertyTweenerEasesAFloatAndASecondProcessEasesTheCurrentMaterialToo) {
    auto* t = Make<MaterialPropertyTweener>();
    t->_targetMaterial = target;
    t->_propertyName = "_Dissolve";
    t->_targetValue = 0.8f;
    t->_forwardTime = 1;
    // Switching alone puts the target asset itself on the renderers, without easing. Process then
    // finds it as the current material and records it, which is why the way back ends on `target`
    // and not on `original`.
    t->SwitchMaterial();
    EXPECT_EQ(r[0]->SharedMaterial(), target);
    t->Process();
    tw.StepSeconds(1.05f);
    for (int i : {0, 1}) EXPECT_FLOAT_EQ(Dissolve(i), 0.8f) << i;
    EXPECT_FLOAT_EQ(Dissolve(2), 0);

    t->_defaultValue = 0.1f;
    t->Unprocess();
    tw.StepSeconds(0.5f);
    // The value goes from 0.8 back to 0.1. Half way InSine has covered 1 - cos(45 degrees), about
    // 0.29, which leaves about 0.6; a linear ease would be at 0.45 and fail here.
    EXPECT_GT(Dissolve(0), 0.5f) << "InSine starts slowly";
    tw.StepSeconds(0.6f);
    EXPECT_EQ(r[0]->SharedMaterial(), target) << "the recorded material was the switched one";
}

// With no target there is nothing to switch to, so both entry points must leave the renderers and
// their own switched flag untouched.
TEST_F(Materials, AMissingTargetMaterialLeavesTheRenderersAlone) {
    auto* c = Make<MaterialColorTweener>();
    auto* p = Make<MaterialPropertyTweener>();
    c->Process();
    p->SwitchMaterial();
    tw.StepSeconds(1.1f);
    EXPECT_EQ(r[0]->SharedMaterial(), original);
    EXPECT_FALSE(c->_isMaterialSwitched || p->_isMaterialSwitched);
}

TEST_F(Materials, TweenRenderersMaterialPropertyEasesEveryMaterialOfTheListedRenderers) {
    // Two materials per renderer, to show that the tween goes beyond the first slot. The unlisted
    // third renderer gets the same setup for comparison.
    for (auto* m : r) m->SetMaterials({original, Mat({1, 1, 1, 1})});
    auto* t = Make<TweenRenderersMaterialProperty>();
    t->_duration = 0.5f;
    t->Play();
    tw.StepSeconds(0.55f);
    for (int i : {0, 1})
        for (const MatPtr& m : r[i]->SharedMaterials()) EXPECT_FLOAT_EQ(m->GetFloat("_Dissolve"), 1) << i;
    for (const MatPtr& m : r[2]->SharedMaterials()) EXPECT_FLOAT_EQ(m->GetFloat("_Dissolve"), 0);
    EXPECT_FLOAT_EQ(original->GetFloat("_Dissolve"), 0) << "own copies, not the asset";
}

TEST_F(Materials, ReplaceExtKeepsTheOldColourAndTextureByBit) {
    auto tex = std::make_shared<eng::Texture2D>();
    MatPtr old0 = Mat({0.3f, 0.6f, 0.9f, 1}), old1 = Mat({0.1f, 0.1f, 0.1f, 1});
    old0->SetTexture("_BaseMap", tex);
    MatPtr fresh0 = Mat({1, 0, 0, 1}), fresh1 = Mat({0, 1, 0, 1}), fresh2 = Mat({0, 0, 1, 1});
    struct Case {
        int bitmask;
        bool colorKept, textureKept;
    };
    // Bit 1 keeps the colour and bit 2 the texture, so 3 keeps both. The four cases cover each
    // combination.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        auto* one = r[0]->gameObject().AddComponent<ReplaceMaterials>();
        one->_renderer = r[0];
        one->_materials = {fresh0, fresh1, fresh2};
        // Set anew for each case, because the case before has replaced them.
        r[0]->SetMaterials({old0, old1});
        one->ReplaceExt(c.bitmask);
        const auto& got = r[0]->SharedMaterials();
        ASSERT_EQ(got.size(), 3u) << "ReplaceMaterials takes the whole list";
        // Compared exactly: the colour is copied, not eased. It is 0.3 from old0 if kept,
        // otherwise 1 from fresh0.
        EXPECT_EQ(got[0]->GetColor("_BaseColor").r, c.colorKept ? 0.3f : 1.0f) << c.bitmask;
        EXPECT_EQ(got[0]->GetTexture("_BaseMap") == tex, c.textureKept) << c.bitmask;
        EXPECT_EQ(got[2]->GetColor("_BaseColor").b, 1) << "no old material at index 2";
        EXPECT_FLOAT_EQ(fresh0->GetColor("_BaseColor").r, 1) << "the asset stays as it is";

        auto* same = r[1]->gameObject().AddComponent<ReplaceMaterialsSameRenderers>();
        same->_renderers = {r[1], r[2]};
        same->_materials = {fresh0, fresh1, fresh2};
        // One slot here and two on the next renderer, against three new materials: ReplaceExt
        // fills just the slots a renderer already has. old0, which holds the texture, sits in slot
        // 1 of the second renderer to show that old and new are matched by index.
        r[1]->SetMaterials({old0});
        r[2]->SetMaterials({old1, old0});
        same->ReplaceExt(c.bitmask);
        ASSERT_EQ(r[1]->SharedMaterials().size(), 1u) << "its own slot count";
        ASSERT_EQ(r[2]->SharedMaterials().size(), 2u);
        EXPECT_EQ(r[1]->SharedMaterials()[0]->GetColor("_BaseColor").r, c.colorKept ? 0.3f : 1.0f);
        EXPECT_EQ(r[2]->SharedMaterials()[1]->GetTexture("_BaseMap") == tex, c.textureKept);
        if (c.bitmask == 0) {
            // Equal pointers: with nothing to keep, the given materials are used directly instead
            // of copies.
            EXPECT_EQ(r[0]->SharedMaterials()[0], fresh0) << "bitmask 0 is a plain Replace";
            EXPECT_EQ(r[2]->SharedMaterials()[1], fresh1);
        }
        // Plain Replace ignores the old slot count and gives each renderer the whole list of
        // three.
        same->Replace();
        EXPECT_EQ(r[1]->SharedMaterials().size(), 3u);
        EXPECT_EQ(r[2]->SharedMaterials()[2], fresh2);
    }
}

}  // namespace
