// The small rendering components: transform and particle tweens reaching their ends at their
// times, the outline switching off after its time, the billboard facing the camera, the spin
// following the player's move input, the marker line, bloom hooks, render features and the
// skeleton rebind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Canvas.h"
#include "game/GameComponents.h"
#include "game/core/render/Billboard.h"
#include "game/core/render/CustomPPFeature.h"
#include "game/core/render/PPController.h"
#include "game/core/render/RayMarker.h"
#include "game/core/render/ReassignBoneWeightsToNewMesh.h"
#include "game/core/render/RenderFeatureToggler.h"
#include "game/core/render/RotateOnCharacterMove.h"
#include "game/core/render/SetMainCameraForCanvas.h"
#include "game/core/render/TempOutline.h"
#include "game/core/render/TweenParticlesEmission.h"
#include "game/core/render/TweenRotator.h"
#include "game/core/render/TweenScale.h"
#include "game/player/CharacterThirdPerson.h"
#include "tests/support/TestWorld.h"

namespace {

// Sits in the unnamed namespace, so the same name in other test sources does not clash when they
// are linked together.
bool registered = (testing_support::AddRegistrar(&RegisterGameComponents),
                   testing_support::AddRegistrar(&eng::RegisterRenderComponents), true);

struct Render : ::testing::Test {
    testing_support::TestWorld tw;
    void SetUp() override { tw.engine().AddModule<eng::TweenModule>(); }
    // These statics outlive a test. A leftover Instance could make the next test's controller look
    // like a second one, and _pp would keep the old settings alive.
    void TearDown() override {
        PPController::Instance.Reset(nullptr);
        PPController::_pp.reset();
        RenderFeatureToggler::Instance.Reset(nullptr);
    }
    eng::Camera* MainCamera(eng::Vector3 at) {
        eng::GameObject* o = tw.Create("Main Camera");
        // The components under test are given no camera; the tag marks this one as the main
        // camera.
        o->SetTag("MainCamera");
        o->transform().SetPosition(at);
        return o->AddComponent<eng::Camera>();
    }
};

TEST_F(Render, TweenRotatorTurnsByItsLocalAnglesAfterTheDelay) {
    eng::GameObject* o = tw.Create("Door");
    o->transform().SetLocalEulerAngles({0, 90, 0});
    auto* rot = o->AddComponent<TweenRotator>();
    rot->_angle = {90, 0, 0};
    rot->_duration = 1;
    rot->_delay = 0.5f;
    rot->Play();
    // The delay of 0.5 s and the duration of 1 s run one after the other: nothing has moved at
    // 0.45 s, and at 1.55 s the turn is complete.
    tw.StepSeconds(0.45f);
    EXPECT_LT(eng::Angle(o->transform().LocalRotation(), eng::Euler(0, 90, 0)), 0.01f) << "still waiting";
    tw.StepSeconds(1.1f);
    // The order of the factors matters. With the turn on the right it happens about the door's own
    // x axis; on the left it would be about the parent's.
    const eng::Quaternion want = eng::Euler(0, 90, 0) * eng::Euler(90, 0, 0);  // about its own x
    EXPECT_LT(eng::Angle(o->transform().LocalRotation(), want), 0.1f);
}

TEST_F(Render, TweenScalePopsInFromItsStartShareToItsOwnSize) {
    eng::GameObject* o = tw.Create("Pickup");
    o->transform().SetLocalScale({2, 3, 4});
    auto* pop = o->AddComponent<TweenScale>();
    // Adding the component is enough to start it: before any frame it has stored the size 2 and
    // shrunk the object to a tenth of that, 0.2.
    EXPECT_FLOAT_EQ(pop->_mainScale, 2);
    EXPECT_EQ(o->transform().LocalScale(), eng::Vector3(0.2f));
    tw.StepSeconds(0.25f);
    // From 0.2 to 2 the middle is 1.1. OutQuad has covered 0.75 of the way at half time, which
    // gives about 1.55.
    EXPECT_GT(o->transform().LocalScale().x, 1.1f) << "OutQuad is past half way at half time";
    EXPECT_LT(o->transform().LocalScale().x, 2);
    tw.StepSeconds(0.3f);
    EXPECT_EQ(o->transform().LocalScale(), eng::Vector3(2)) << "x taken for every axis";
}

TEST_F(Render, ParticleEmissionSetsAndRestoresTheRateItWasMadeWith) {
    eng::GameObject* o = tw.Create("Jet");
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->rateOverTime = 12;
    eng::GameObject* holder = tw.Create("Holder");
    // The holder is inactive while the component is added, so its setup waits until the particle
    // system is assigned. Activating it then reads the rate 12 as the one to restore.
    holder->SetActive(false);
    auto* e = holder->AddComponent<TweenParticlesEmission>();
    e->_particleSystem = ps;
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(e->_defaultRate, 12);
    e->SetEmission(40);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 40);
    e->ResetEmission();
    EXPECT_FLOAT_EQ(ps->rateOverTime, 12);

    // Here the component wakes without a system, so -1 marks that no rate was read. Assigning a
    // system later does not change that, and ResetEmission must not write -1 into it.
    auto* unread = tw.Create("NoSystem")->AddComponent<TweenParticlesEmission>();
    EXPECT_FLOAT_EQ(unread->_defaultRate, -1);
    unread->_particleSystem = ps;
    unread->SetEmission(5);
    unread->ResetEmission();
    EXPECT_FLOAT_EQ(ps->rateOverTime, 5) << "no rate was read: it stays";
}

TEST_F(Render, TempOutlineSwitchesOffAfterItsTimeAndAnotherCallRestartsIt) {
    eng::GameObject* o = tw.Create("Crate");
    auto* outline = o->AddComponent<eng::Outline>();
    outline->SetEnabled(false);
    auto* temp = o->AddComponent<TempOutline>();
    temp->_outline = outline;
    temp->EnableOutline(2);
    EXPECT_TRUE(outline->Enabled());
    tw.StepSeconds(1);
    // The second call moves the end from 2 s to 3 s. The outline must still be on at 2.5 s, when
    // the first call's time is over, and off at 3.1 s.
    temp->EnableOutline(2);
    tw.StepSeconds(1.5f);
    EXPECT_TRUE(outline->Enabled()) << "2.5 s after the first call, 1.5 s after the second";
    tw.StepSeconds(0.6f);
    EXPECT_FALSE(outline->Enabled());
}

TEST_F(Render, BillboardFacesTheMainCameraAfterEachFrame) {
    eng::Camera* cam = MainCamera({0, 2, -10});
    eng::GameObject* label = tw.Create("Label");
    label->transform().SetPosition({3, 1, 0});
    label->AddComponent<Billboard>();
    for (eng::Vector3 at : {eng::Vector3(0, 2, -10), eng::Vector3(10, 5, 4), eng::Vector3(-6, 0, 1)}) {
        // The camera moves before the frame, and the label has to face the new position within
        // that same frame.
        cam->transform().SetPosition(at);
        tw.Step();
        const eng::Vector3 toCam = eng::Normalized(at - label->transform().Position());
        // Both vectors have length 1, so a dot product of 1 means the same direction: the label's
        // forward axis points at the camera, not away from it.
        EXPECT_NEAR(eng::Dot(label->transform().Forward(), toCam), 1, 1e-4) << at.x;
    }
}

TEST_F(Render, SetMainCameraForCanvasGivesTheCanvasTheMainCamera) {
    eng::Camera* cam = MainCamera({0, 0, 0});
    eng::GameObject* o = tw.Create("WorldLabel");
    auto* canvas = o->AddComponent<eng::ui::Canvas>();
    // The canvas is assigned after the component was added, so the camera can be handed over no
    // earlier than the first frame.
    o->AddComponent<SetMainCameraForCanvas>()->_canvas = canvas;
    tw.Step();
    EXPECT_EQ(canvas->worldCamera.Get(), cam);
}

// The angle grows per frame, not per second: speed 3 times input 0.5 over 30 frames gives 45
// degrees.
TEST_F(Render, RotateOnCharacterMoveGrowsByItsSpeedTimesTheMoveInputEachFrame) {
    struct Case {
        float move;  // length of the player's move input
        float degreesAfter30Frames;
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 45}, Case{1, 90}}) {
        eng::GameObject* player = tw.Create("Player");
        auto* mover = player->AddComponent<CharacterThirdPerson>();
        eng::GameObject* wheel = tw.Create("Wheel", player);
        auto* spin = wheel->AddComponent<RotateOnCharacterMove>();
        spin->_rotationSpeed = {3, 0, 0};
        // The wheel is a child of the player, and the component has found the player's mover by
        // itself as soon as it was added.
        ASSERT_EQ(spin->_char.Get(), mover);
        mover->SetEnabled(false);  // its own frame would ease the move state toward no input
        tw.Step();
        // Cleared after a first frame, so that exactly the 30 frames below are counted.
        spin->_eulerAngles = eng::Vec3Zero;
        for (int i = 0; i < 30; ++i) {
            mover->animState.moveDirection = eng::Vector3(0, 0, c.move);
            tw.Step();
        }
        EXPECT_NEAR(spin->_eulerAngles.x, c.degreesAfter30Frames, 1e-3) << c.move;
        const eng::Quaternion want = eng::Euler(c.degreesAfter30Frames, 0, 0);
        EXPECT_LT(eng::Angle(wheel->transform().LocalRotation(), want), 0.05f) << c.move;
        // The wheel goes with its parent, so each case starts with a new pair.
        eng::Destroy(player);
        tw.Step();
    }
}

TEST_F(Render, RayMarkerDrawsFromItsOffsetToItselfAndStaysPut) {
    eng::GameObject* o = tw.Create("Marker");
    o->transform().SetPosition({1, 0, 2});
    auto* line = o->AddComponent<eng::LineRenderer>();
    auto* marker = o->AddComponent<RayMarker>();
    marker->_ray = line;
    marker->_offset = {0, 5, 0};
    // Four numbers for two textures: the first pair scales _MainTex and the second _Noise.
    marker->Length = {2, 3, 4, 5};
    tw.Step();
    EXPECT_EQ(line->PositionCount(), 2);
    // The line starts at position plus offset, (1, 0, 2) + (0, 5, 0), and ends at the position
    // itself.
    EXPECT_EQ(line->GetPosition(0), eng::Vector3(1, 5, 2));
    EXPECT_EQ(line->GetPosition(1), eng::Vector3(1, 0, 2));
    EXPECT_EQ(line->GetMaterial()->GetTextureScale("_MainTex"), eng::Vector2(2, 3));
    EXPECT_EQ(line->GetMaterial()->GetTextureScale("_Noise"), eng::Vector2(4, 5));
    // Moving the object does not redraw the line. Its points are taken when the marker is shown,
    // so Disable followed by Enable picks up the new position.
    o->transform().SetPosition({9, 0, 9});
    tw.Step();
    EXPECT_EQ(line->GetPosition(1), eng::Vector3(1, 0, 2));
    marker->Disable();
    EXPECT_FALSE(line->Enabled());
    marker->Enable();
    EXPECT_TRUE(line->Enabled());
    EXPECT_EQ(line->GetPosition(1), eng::Vector3(9, 0, 9));

    auto* hidden = tw.Create("Hidden")->AddComponent<RayMarker>();
    auto* hiddenLine = hidden->gameObject().AddComponent<eng::LineRenderer>();
    hidden->_ray = hiddenLine;
    // With the default state off, the first frame must not place any points, so the line stays
    // empty.
    hidden->_defaultState = false;
    tw.Step();
    EXPECT_EQ(hiddenLine->PositionCount(), 0);
}

TEST_F(Render, PPControllerWritesTheSharedBloomSettingsAndEasesTheThresholdBack) {
    auto settings = std::make_shared<eng::PostProcessSettings>();
    settings->bloomSoftThreshold = 0.4f;
    eng::GameObject* volume = tw.Create("Volume");
    volume->AddComponent<eng::PostProcessVolume>()->settings = settings;
    eng::GameObject* o = tw.Create("PP");
    // Inactive until the settings are assigned, because the controller publishes them through its
    // statics when it wakes and remembers their threshold of 0.4 as the value to return to.
    o->SetActive(false);
    o->AddComponent<PPController>()->_postProcessorSettings = settings;
    o->SetActive(true);
    tw.Step();
    EXPECT_EQ(PPController::_pp, settings);
    EXPECT_FLOAT_EQ(PPController::_bloomSoftThreshold, 0.4f);

    PPController::SetBloomSoftThreshold(1);
    EXPECT_FLOAT_EQ(settings->bloomSoftThreshold, 1);
    PPController::ResetBloomSoftThreshold(2);
    tw.StepSeconds(1);
    // Half way through the 2 s the value must be clearly between 1 and 0.4. The wide bounds leave
    // the shape of the ease open; the exact end is checked at 2.1 s.
    EXPECT_GT(settings->bloomSoftThreshold, 0.45f);
    EXPECT_LT(settings->bloomSoftThreshold, 0.95f);
    tw.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(settings->bloomSoftThreshold, 0.4f);
    PPController::Instance->SetBloomEnabled(false);
    EXPECT_FALSE(eng::PostProcessVolume::Active()->bloomEnabled) << "the volume draws with the same asset";

    eng::GameObject* second = tw.Create("PP2");
    // This controller has no settings of its own. It must remove itself without replacing the
    // shared ones, or the static calls would lose their target.
    second->AddComponent<PPController>();
    tw.Step();
    EXPECT_EQ(tw.FindInScene("PP2"), nullptr) << "a second controller removes its object";
    EXPECT_EQ(PPController::_pp, settings);
}

TEST_F(Render, RenderFeatureTogglerSwitchesTheFeatureAtAnIndex) {
    eng::GameObject* o = tw.Create("Features");
    auto* outline = o->AddComponent<eng::Outline>();
    auto* custom = o->AddComponent<CustomPPFeature>();
    eng::GameObject* t = tw.Create("Toggler");
    // Inactive until the list is filled, so the toggler wakes with its features in place.
    t->SetActive(false);
    auto* toggler = t->AddComponent<RenderFeatureToggler>();
    toggler->renderFeatures = {{outline}, {custom}};
    t->SetActive(true);
    EXPECT_EQ(RenderFeatureToggler::Instance.Get(), toggler);
    // The index is the place in renderFeatures: 1 is the custom feature, so the outline at 0 must
    // not change.
    toggler->FeatureSetActive(1, false);
    EXPECT_FALSE(custom->Enabled());
    EXPECT_TRUE(outline->Enabled());
    toggler->FeatureSetActive(1, true);
    EXPECT_TRUE(custom->Enabled());
    toggler->FeatureSetActive(2, false);  // past the end: logged, nothing else
    toggler->FeatureSetActive(-1, false);
    EXPECT_TRUE(outline->Enabled() && custom->Enabled());

    // The first toggler stays the Instance; a later one removes its whole object within a frame.
    tw.Create("Toggler2")->AddComponent<RenderFeatureToggler>();
    tw.Step();
    EXPECT_EQ(tw.FindInScene("Toggler2"), nullptr);
    EXPECT_EQ(RenderFeatureToggler::Instance.Get(), toggler);
}

TEST_F(Render, CustomPPFeatureMakesItsMaterialsAndFollowsTheCameraTarget) {
    MainCamera({0, 0, 0});
    auto* f = tw.Create("Feature")->AddComponent<CustomPPFeature>();
    // The materials exist as soon as the component is added, before a frame has run, and the pass
    // shares them instead of making its own.
    ASSERT_TRUE(f->_featireMaterial && f->_compositeMaterial);
    EXPECT_EQ(f->_pass._featireMaterial, f->_featireMaterial);
    tw.Step();
    // The size of the target is known once a frame has been drawn with a camera, hence the step
    // before this check.
    EXPECT_GT(f->_pass._descriptor.width, 0);
    EXPECT_GT(f->_pass._descriptor.height, 0);
}

// A skinned mesh bound to "Old" bones, rebound to a new armature whose bones share some names.
TEST_F(Render, ReassignBonesBindsTheMeshToTheNewArmatureByName) {
    eng::GameObject* oldRoot = tw.Create("OldHips");
    eng::GameObject* oldSpine = tw.Create("Spine", oldRoot);
    eng::GameObject* oldTail = tw.Create("Tail", oldRoot);
    eng::GameObject* armature = tw.Create("Armature");
    // The new bones are nested, Spine under Hips under Armature, so the search by name has to go
    // deeper than the direct children.
    eng::GameObject* hips = tw.Create("Hips", armature);
    eng::GameObject* spine = tw.Create("Spine", hips);
    eng::GameObject* body = tw.Create("Body");
    auto* skinned = body->AddComponent<eng::SkinnedMeshRenderer>();
    skinned->bones = {&oldRoot->transform(), &oldSpine->transform(), &oldTail->transform()};
    auto* rebind = body->AddComponent<ReassignBoneWeightsToNewMesh>();

    eng::Log::Capture(true);
    eng::Log::ClearCaptured();
    // The flag works as a button: a frame sees it, tries the rebind and clears it, even when the
    // try fails as it does here without an armature.
    rebind->_reassign = true;
    tw.Step();
    EXPECT_TRUE(eng::Log::Contains("No new armature assigned"));
    EXPECT_FALSE(rebind->_reassign) << "one shot";
    rebind->_newArmature = &armature->transform();
    // No bone has this name, so the rebind stops with a message. Reassign can also be called
    // directly, without the flag or a frame.
    rebind->_rootBoneName = "Pelvis";
    rebind->Reassign();
    EXPECT_TRUE(eng::Log::Contains("Root bone not found"));
    rebind->_rootBoneName = "Hips";

    rebind->_reassign = true;
    tw.Step();
    EXPECT_TRUE(eng::Log::Contains("Bones reassigned successfully."));
    EXPECT_EQ(skinned->rootBone.Get(), &hips->transform());
    // A bone without a namesake keeps its old transform. The list keeps its length and order,
    // which the vertex weights rely on because they refer to bones by index.
    EXPECT_EQ(skinned->bones[0].Get(), &oldRoot->transform()) << "no bone named OldHips in the new armature";
    EXPECT_EQ(skinned->bones[1].Get(), &spine->transform());
    EXPECT_EQ(skinned->bones[2].Get(), &oldTail->transform());

    // An object without a skinned mesh gets a message; the armature is set so that this check is
    // the one reached.
    auto* bare = tw.Create("NoMesh")->AddComponent<ReassignBoneWeightsToNewMesh>();
    bare->_newArmature = &armature->transform();
    bare->Reassign();
    EXPECT_TRUE(eng::Log::Contains("SkinnedMeshRenderer not found"));
    eng::Log::Capture(false);
}

}  // namespace
