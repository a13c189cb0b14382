// Drawn for real through an off-screen EGL context: a decal on a wall, outlines of a list of
// renderers, one-frame mesh draws and the line width multiplier. Skipped (with the reason) only
// when no EGL context can be made.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderModule.h"
#include "engine/render/gl/Offscreen.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Each test gets its own GL context, world and 160 x 90 screen. The member order matters too: tw
// is declared after context, so even without TearDown the world would be destroyed while the GL
// context still exists.
class OverlayDraw : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // The context has to exist before AttachGl below. If it can't be made, GTEST_SKIP returns
        // from SetUp at once and the test body doesn't run. TearDown still does, with tw and
        // context both null, which reset() accepts.
        context = render::OffscreenContext::Create(why);
        if (!context) GTEST_SKIP() << "no EGL context could be made: " << why;
        tw = std::make_unique<testing_support::TestWorld>();
        tw->engine().AddModule<PhysicsModule>();
        module = tw->engine().AddModule<RenderModule>();
        ASSERT_TRUE(module->AttachGl());
        ASSERT_TRUE(module->UseOffscreenScreen(160, 90));
        // The projector is reached through static calls, so its state isn't tied to tw. It is
        // reset here and again in TearDown to keep one test's decals out of the next.
        DecalProjector::Reset();
        tw->LoadSceneText(R"({"objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1]}]}
        ]})");
    }
    void TearDown() override {
        // The order is the reverse of SetUp: first the projector lets go of decals while their
        // world still exists, then the world and its render module go while the GL context still
        // exists, and the context goes last.
        DecalProjector::Reset();
        tw.reset();
        context.reset();
    }
    // The colour on screen where a world point lands.
    Color At(const Vector3& world) {
        // ReadScreen fills px with four bytes per pixel, and the row index is the screen y taken
        // as it is, so row 0 is the bottom of the picture. A point landing at (80, 45) on the
        // 160-wide screen starts at byte (45 * 160 + 80) * 4 = 29120.
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(module->ReadScreen(px, w, h));
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        // Clamping makes a point off the screen read the nearest edge pixel instead of indexing
        // outside px. Alpha isn't read back: the returned colour has it fixed at 1.
        int x = std::clamp(static_cast<int>(s.x), 0, w - 1), y = std::clamp(static_cast<int>(s.y), 0, h - 1);
        const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    GameObject* Box(const char* name, const Vector3& pos, const Color& c, bool isStatic = false) {
        GameObject* g = tw->Create(name);
        g->transform().SetPosition(pos);
        auto* mr = g->AddComponent<MeshRenderer>();
        // Unlit keeps lighting out of the result, so a test can compare the pixel with the colour
        // it passed in.
        mr->GetMaterial()->shader = ShaderKind::Unlit;
        mr->GetMaterial()->SetColor("_BaseColor", c);
        g->SetStatic(isStatic);
        return g;
    }

    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<testing_support::TestWorld> tw;
    RenderModule* module = nullptr;
};

TEST_F(OverlayDraw, ADecalShowsOnTheWallAndHidesWithItsTarget) {
    GameObject* wall = Box("Wall", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, true);
    // Scaled to 8 x 4 x 1, the wall has its front face at z = -0.5, towards the camera at z = -10.
    // It spans x from -4 to 4, so the sample at x = 2 is on the wall but outside the 1 x 1 decal.
    wall->transform().SetLocalScale({8, 4, 1});
    GameObject* mark = tw->Create("Scorch");
    auto* d = mark->AddComponent<Decal>();
    d->size = {1, 1};
    d->GetMaterial()->SetColor("_BaseColor", {1, 0, 0, 1});
    // The mark serves as the template handed to Project. It is switched off so that the red on
    // screen comes from the placed decal and not from the template itself.
    mark->SetActive(false);
    Decal* placed = DecalProjector::Project(mark, {0, 0, -0.5f}, QuatIdentity());
    ASSERT_NE(placed, nullptr);
    tw->Step();
    Color on = At({0, 0, -0.5f}), beside = At({2, 0, -0.5f});
    EXPECT_GT(on.r, 0.8f);
    EXPECT_LT(on.g, 0.2f) << "the mark covers the wall";
    EXPECT_NEAR(beside.r, 0.5f, 0.05f) << "the wall around it is untouched";
    // As close as the game sets them, on a wall far away: still in front of it.
    GameObject* far = Box("Far wall", {0, 0, 80}, {0.5f, 0.5f, 0.5f, 1}, true);
    // The far wall's front face is at z = 79.5, which is 89.5 units from the camera.
    far->transform().SetLocalScale({60, 30, 1});
    Decal* distant = DecalProjector::Project(mark, {0, 0, 79.5f}, QuatIdentity());
    distant->size = {6, 6};
    distant->projectionDistance = 0.0001f;
    distant->projectionTarget = far;
    // The near wall stands between the camera and the far one, so it has to be out of the way for
    // this frame.
    wall->SetActive(false);
    tw->Step();
    EXPECT_GT(At({0, 0, 79.5f}).r, 0.8f) << "no flicker into the far wall";
    far->SetActive(false);
    wall->SetActive(true);
    // The target is set and then switched off with no step between, so the next frame already
    // finds it inactive. The far wall is off as well, which leaves the black clear colour behind
    // the spot.
    placed->projectionTarget = wall;
    wall->SetActive(false);
    tw->Step();
    EXPECT_LT(At({0, 0, -0.5f}).r, 0.05f) << "no wall, no mark";
}

TEST_F(OverlayDraw, AnOutlineRimsTheRenderersOnItsListOnly) {
    // Spheres: the rim pushes along smooth normals, so it surrounds the whole silhouette.
    GameObject* held = Box("Held", {-2, 0, 0}, {0, 0, 1, 1});
    GameObject* other = Box("Other", {2, 0, 0}, {0, 0, 1, 1});
    held->GetComponent<MeshRenderer>()->SetMesh(Mesh::Primitive(PrimitiveType::Sphere));
    other->GetComponent<MeshRenderer>()->SetMesh(Mesh::Primitive(PrimitiveType::Sphere));
    auto* outline = tw->Create("Outline")->AddComponent<Outline>();
    outline->includeChildren = false;
    outline->outlineColor = {1, 1, 0, 1};
    outline->outlineWidth = 0.2f;
    outline->AddRenderer(held->GetComponent<MeshRenderer>());
    tw->Step();
    // The spheres have a radius of 0.5, so y = 0.62 samples 0.12 above them. They are pure blue
    // and the background is black, so red at that height can only be the outline.
    Color rim = At({-2, 0.62f, 0}), otherRim = At({2, 0.62f, 0});
    EXPECT_GT(rim.r, 0.8f);
    EXPECT_GT(rim.g, 0.8f) << "yellow just above the held box";
    EXPECT_LT(otherRim.r, 0.05f) << "the other box has no rim";
    outline->ClearRenderers();
    tw->Step();
    EXPECT_LT(At({-2, 0.62f, 0}).r, 0.05f);
    // The list is filled again before the component is disabled. Otherwise the empty list alone
    // would explain the missing rim.
    outline->AddRenderer(held->GetComponent<MeshRenderer>());
    outline->SetEnabled(false);
    tw->Step();
    EXPECT_LT(At({-2, 0.62f, 0}).r, 0.05f) << "switched off";
}

TEST_F(OverlayDraw, AMeshDrawnForOneFrameIsGoneTheNext) {
    auto mat = std::make_shared<Material>(ShaderKind::Unlit);
    mat->SetColor("_BaseColor", {0, 1, 0, 1});
    // The call only hands the mesh over; it appears when the next Step renders. No object in the
    // world holds it, so the second Step, without another DrawMesh, has nothing to repeat.
    Graphics::DrawMesh(Mesh::Primitive(PrimitiveType::Box), {0, 0, 0}, QuatIdentity(), mat, 0);
    tw->Step();
    EXPECT_GT(At({0, 0, 0}).g, 0.8f);
    tw->Step();
    EXPECT_LT(At({0, 0, 0}).g, 0.05f);
}

TEST_F(OverlayDraw, TheWidthMultiplierScalesTheLine) {
    auto* line = tw->Create("Beam")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-3, 0, 0});
    line->SetPosition(1, {3, 0, 0});
    // The line runs along x through the origin, so the height of a sample is its distance from the
    // middle. Width 2 reaches 1.0 either side and covers y = 0.6. With the multiplier at 0.25 the
    // width is 0.5 and y = 0.6 is outside, while y = 0 stays covered.
    line->startWidth = line->endWidth = 2.0f;
    line->GetMaterial()->SetColor("_BaseColor", {1, 1, 1, 1});
    tw->Step();
    EXPECT_GT(At({0, 0.6f, 0}).r, 0.8f);
    line->widthMultiplier = 0.25f;
    tw->Step();
    EXPECT_LT(At({0, 0.6f, 0}).r, 0.05f) << "a quarter as wide: 0.25 m either side";
    EXPECT_GT(At({0, 0, 0}).r, 0.8f);
}

}  // namespace
