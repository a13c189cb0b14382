// Render components headless: scene files, material copies, the main camera, particles and
// skinning run without any GL context, and the module then never draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// The variable exists for its initialiser, which adds the registrar before main and so before any
// TestWorld is constructed. The comma expression turns the call into a bool.
static bool registered = (testing_support::AddRegistrar(&RegisterRenderComponents), true);

// Looks the main camera up in its creation step, as the player's mover does.
class MainCameraSeeker : public Component {
    ENG_COMPONENT(MainCameraSeeker, Component)
public:
    Ref<Camera> seen;

protected:
    // The result is stored at creation and not looked up again, so a test can tell later what was
    // findable at that moment.
    void OnCreate() override { seen = Camera::main(); }
};
// Asking for the type here makes it known before a scene names "MainCameraSeeker" as a string.
const bool kSeekerRegistered = (TypeOf<MainCameraSeeker>(), true);

class RenderComponents : public ::testing::Test {
protected:
    // tw must be declared before module, whose initialiser uses it. AttachGl is not called
    // anywhere in this fixture, which is what keeps the module headless.
    testing_support::TestWorld tw;
    RenderModule* module = tw.engine().AddModule<RenderModule>();
};

TEST_F(RenderComponents, SceneFileBuildsCameraLightAndRenderers) {
    tw.LoadSceneText(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": "solidColor"}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "shadows": false}]},
        {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [1, 0, 0, 1]}]}
    ]})");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    ASSERT_NE(Light::Main(), nullptr);
    EXPECT_FALSE(Light::Main()->shadows);
    auto* mr = tw.FindInScene("Crate")->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    // The mesh name in the scene text is turned into the enum value, and the colour lands in the
    // material under _BaseColor.
    EXPECT_EQ(mr->mesh, PrimitiveType::Sphere);
    EXPECT_EQ(mr->SharedMaterial()->GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
    EXPECT_NEAR(mr->WorldBounds().Size().x, 1.0f, 1e-4f);
}

TEST_F(RenderComponents, TyposInRenderSettingsFailTheLoad) {
    // "cube" is not a mesh name here and "fov" is not a Camera field. Both must throw instead of
    // being ignored, or a misspelt setting would silently leave the default in place.
    EXPECT_THROW(tw.LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})"),
                 SceneError);
    EXPECT_THROW(tw.LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fov": 3}]}]})"),
                 SceneError);
}

TEST_F(RenderComponents, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->SetColor("_BaseColor", {0, 1, 0, 1});
    auto* a = tw.Create("A")->AddComponent<MeshRenderer>();
    auto* b = tw.Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first GetMaterial gives the renderer its own copy, and later calls return that same one.
    // Writing through it must therefore not reach the shared material, which b goes on using.
    Material* own = a->GetMaterial();
    EXPECT_EQ(own, a->GetMaterial()) << "one copy per renderer";
    own->SetFloat("_Dissolve", 0.5f);
    own->SetTextureScale("_MainTex", {2, 3});
    EXPECT_EQ(shared->GetFloat("_Dissolve"), 0.0f);
    EXPECT_EQ(b->SharedMaterial(), shared);
    // The copy starts with the values of the shared material, so the green set before copying is
    // still there. A texture offset that was never set reads as zero.
    EXPECT_EQ(own->GetColor("_BaseColor"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(own->GetTextureScale("_MainTex"), Vector2(2, 3));
    EXPECT_EQ(own->GetTextureOffset("_MainTex"), Vector2(0, 0));
}

TEST_F(RenderComponents, MainCameraPrefersTheTaggedOne) {
    tw.Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tw.FindInScene("Other")->GetComponent<Camera>()) << "untagged is the fallback";
    GameObject* m = tw.Create("Main");
    m->SetTag("MainCamera");
    Camera* tagged = m->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    // Switching the object off takes its camera out of the search, tag or no tag.
    m->SetActive(false);
    EXPECT_NE(Camera::main(), tagged);
}

TEST_F(RenderComponents, TheMainCameraIsThereAtCreationWhereverItIsInTheFile) {
    ASSERT_TRUE(kSeekerRegistered);
    // The seeker sits in a child object listed before the camera. This passes only if the loader
    // makes the camera findable before it runs OnCreate on components earlier in the file.
    tw.LoadSceneText(R"({"objects": [
        {"name": "Player", "children": [{"name": "Body", "components": [{"type": "MainCameraSeeker"}]}]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    Camera* cam = tw.FindInScene("Main Camera")->GetComponent<Camera>();
    EXPECT_EQ(tw.FindInScene("Body")->GetComponent<MainCameraSeeker>()->seen.Get(), cam);

    // An instantiated template whose own camera comes after the component that looks for it.
    std::filesystem::create_directories(tw.DataDir() + "/templates");
    std::ofstream(tw.DataDir() + "/templates/Rig.json")
        << R"({"name": "Rig", "components": [{"type": "MainCameraSeeker"}],
               "children": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
    std::string oldAssets = Paths::AssetsDir();
    // The assets directory is global and the template path is relative to it. It is pointed at the
    // test's data directory for this one load and put back at once, so later lookups aren't
    // affected.
    Paths::SetAssetsDir(tw.DataDir());
    GameObject* rig = tw.world().LoadTemplate("templates/Rig.json");
    Paths::SetAssetsDir(oldAssets);
    // The scene's tagged camera is switched off first, so that the camera inside the new copy is
    // the one main() should find.
    tw.FindInScene("Main Camera")->SetActive(false);
    GameObject* copy = tw.world().Instantiate(rig);
    ASSERT_NE(copy, nullptr);
    Camera* eye = copy->transform().GetChild(0)->gameObject().GetComponent<Camera>();
    // The seeker must hold the Eye of its own copy, not the one in the template it was made from.
    EXPECT_EQ(copy->GetComponent<MainCameraSeeker>()->seen.Get(), eye);
    EXPECT_EQ(Camera::main(), eye);
}

TEST_F(RenderComponents, CameraUsesTheTargetTextureSize) {
    Camera* cam = tw.Create("Icon")->AddComponent<Camera>();
    // The aspect ratio follows the texture and not the screen: 256 / 128 = 2.
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->PixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    cam->Render();  // headless: nothing drawn, no crash
    std::vector<uint8_t> px;
    cam->targetTexture->ReadPixels(px);
    EXPECT_EQ(px.size(), 256u * 128u * 4u);
    // All 131072 bytes must be zero, so ReadPixels has to size and clear the buffer even when
    // nothing was drawn.
    EXPECT_EQ(std::count(px.begin(), px.end(), 0), static_cast<long>(px.size())) << "transparent black headless";
}

TEST_F(RenderComponents, HeadlessNeverDraws) {
    tw.Create("Cam")->AddComponent<Camera>();
    tw.Step(3);
    EXPECT_FALSE(module->HasGl());
    EXPECT_EQ(module->FramesDrawn(), 0u);
    std::vector<uint8_t> px;
    int w, h;
    EXPECT_FALSE(module->ReadScreen(px, w, h));
}

TEST_F(RenderComponents, ParticlesEmitAtTheirRateAndDieAtTheirLifetime) {
    GameObject* g = tw.Create("Sparks");
    // The object is inactive while the component is added and set up, so playing starts only at
    // SetActive(true) and the burst uses these settings. Added to an active object, it could start
    // before they are set.
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    ps->burstCount = 3;
    g->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 3) << "the burst comes when playing starts";
    // 12 steps of 1/60 s at 10 per second add 2 particles to the burst of 3. None has reached its
    // 0.5 s lifetime yet.
    tw.Step(12, 1.0f / 60.0f);  // 0.2 s: two more
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Emission has to stop first, or new particles would replace the old ones. The 40 steps last
    // about 0.67 s, longer than the 0.5 s that even the youngest particle can live.
    ps->Stop();
    tw.Step(40, 1.0f / 60.0f);  // past every lifetime
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderComponents, ParticlesNeverExceedTheirStorageAndFallWithGravity) {
    GameObject* g = tw.Create("Fountain");
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    // The rate asks for far more than 8 particles and the long lifetime keeps slots from coming
    // free, so the count must settle at the limit. An explicit Emit on full storage adds nothing
    // either.
    ps->maxParticles = 8;
    ps->rateOverTime = 1000;
    // With no starting speed, any drop in height comes from gravity alone.
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 10;
    g->SetActive(true);
    tw.Step(30);
    EXPECT_EQ(ps->ParticleCount(), 8);
    EXPECT_LT(ps->Particles()[0].position.y, -0.5f);
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(RenderComponents, SkinnedVerticesFollowTheirBonesByWeight) {
    GameObject* root = tw.Create("Body");
    GameObject* b0 = tw.Create("Hips", root);
    GameObject* b1 = tw.Create("Spine", root);
    b1->transform().SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {0, 0.5f, 0}};
    mesh->normals = {Vec3Up, Vec3Up, Vec3Up};
    mesh->triangles = {0, 1, 2};
    // A default BoneWeight follows bone index 0 completely, so only0 is left as it is and only1
    // changes just the index. half splits its weight equally between both bones.
    BoneWeight only0, only1, half;
    only1.index = {1, 0, 0, 0};
    half.index = {0, 1, 0, 0};
    half.weight = {0.5f, 0.5f, 0, 0};
    mesh->boneWeights = {only0, only1, half};
    // Bind poses: mesh space to each bone's space at rest.
    mesh->bindposes = {glm::inverse(b0->transform().LocalToWorld()), glm::inverse(b1->transform().LocalToWorld())};
    mesh->RecalculateBounds();
    auto* smr = root->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(mesh);
    // The order must match bindposes and the indices in boneWeights, because the three are tied
    // together by position only.
    smr->bones = {&b0->transform(), &b1->transform()};

    Mesh baked;
    // At rest each bone's transform cancels its bind pose, so baking gives back the original
    // vertices.
    smr->BakeMesh(baked);
    EXPECT_NEAR(Distance(baked.vertices[1], {0, 1, 0}), 0, 1e-5f) << "rest pose is the mesh itself";

    b1->transform().SetLocalPosition({1, 1, 0});  // spine moves 1 m right
    smr->BakeMesh(baked);
    EXPECT_NEAR(Distance(baked.vertices[0], {0, 0, 0}), 0, 1e-5f);
    EXPECT_NEAR(Distance(baked.vertices[1], {1, 1, 0}), 0, 1e-5f);
    // For the vertex at (0, 0.5, 0) the hips give (0, 0.5, 0) and the moved spine gives (1, 0.5,
    // 0). Weighted half each, that is (0.5, 0.5, 0).
    EXPECT_NEAR(Distance(baked.vertices[2], {0.5f, 0.5f, 0}), 0, 1e-5f) << "half and half";
}

TEST_F(RenderComponents, LineRendererPointsInLocalOrWorldSpace) {
    GameObject* g = tw.Create("Beam");
    g->transform().SetPosition({0, 0, 5});
    auto* line = g->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 2});
    // World space is the default, so the object's position is ignored. In local space the object's
    // z of 5 is added to the point's 2, giving 7.
    EXPECT_EQ(line->WorldPoint(1), Vector3(0, 0, 2));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPoint(1), Vector3(0, 0, 7));
    EXPECT_EQ(line->SharedMaterial()->shader, ShaderKind::Line);
}

}  // namespace
