// Decal projection headless: the live cap per template (oldest reused, the same objects), static
// surfaces only for hits, a copy destroyed from outside, and templates that cannot be decals.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Decal.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Projects copies of an inactive decal template into a small physics scene and checks which object
// comes back, where it sits and how many copies count as live. The fixture builds a fresh world
// for each test, but the projector, the renderer list and the frame's draw calls are reached
// through static functions, so their state is shared beyond one world. The last test leaves decals
// aside and follows a mesh queued for a single frame.
static bool registered = (testing_support::AddRegistrar(&RegisterRenderComponents), true);

class DecalProjection : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies recorded by an earlier test would otherwise count towards this one's cap of 3.
        DecalProjector::Reset();
        tw.engine().AddModule<PhysicsModule>();
        tw.engine().AddModule<RenderModule>();
        tw.LoadSceneText(R"({"objects": [
            {"name": "Hole", "active": false,
             "components": [{"type": "Decal", "size": [0.2, 0.2], "maxLive": 3, "color": [0.1, 0.1, 0.1, 1]}]},
            {"name": "Wall", "static": true, "position": [0, 0, 5],
             "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
            {"name": "Crate", "position": [0, 0, -5],
             "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}
        ]})");
        hole = tw.FindInScene("Hole");
    }
    // Runs before the fixture's members are destroyed, so the projector forgets its copies while
    // their world still exists.
    void TearDown() override { DecalProjector::Reset(); }
    // Counts from the renderer list rather than the projector's own books, as an independent check
    // on LiveCount. The inactive template must not appear there, or three copies would give 4.
    int DrawnDecals() {
        int n = 0;
        for (Renderer* r : Renderer::All()) n += r->Kind() == RendererKind::Decal;
        return n;
    }

    testing_support::TestWorld tw;
    GameObject* hole = nullptr;
};

TEST_F(DecalProjection, TheCapReusesTheOldestCopyInsteadOfMakingMore) {
    Decal* made[5] = {};
    // With a cap of 3, x = 0, 1 and 2 make new objects, x = 3 takes over the first and x = 4 the
    // second. The array therefore holds five pointers to three objects.
    for (int i = 0; i < 5; ++i) made[i] = DecalProjector::Project(hole, {float(i), 0, 4.5f}, QuatIdentity());
    for (Decal* d : made) ASSERT_NE(d, nullptr);
    EXPECT_EQ(DecalProjector::LiveCount(hole), 3);
    EXPECT_EQ(DecalProjector::Count().live, 3u);
    EXPECT_EQ(DecalProjector::Count().cap, 3u);
    EXPECT_EQ(DrawnDecals(), 3);
    EXPECT_EQ(made[3], made[0]) << "the fourth mark takes the oldest's object";
    EXPECT_EQ(made[4], made[1]);
    EXPECT_NEAR(made[3]->transform().Position().x, 3.0f, 1e-5f) << "and moves it to the new spot";
    EXPECT_TRUE(made[3]->IsActiveAndEnabled());
    // List order stands for draw order here, so a reused copy has to move to the end and not keep
    // its old place.
    EXPECT_EQ(Renderer::All().back(), made[4]) << "the newest mark draws over the older ones";
    EXPECT_FALSE(hole->ActiveSelf()) << "the template itself is left alone";
}

TEST_F(DecalProjection, HitsMarkStaticSurfacesOnly) {
    RaycastHit hit;
    // The wall is centred on z = 5 and 1 deep, so the ray meets its near face at 4.5. That face
    // looks along -Z and the decal must look the opposite way.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    Decal* d = DecalProjector::ProjectOnSurface(hole, hit);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->transform().Position().z, 4.5f, 1e-4f);
    EXPECT_NEAR(Dot(d->transform().Forward(), Vector3(0, 0, 1)), 1.0f, 1e-4f) << "facing into the wall";

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    // Makes sure the refusal below concerns the crate and not a ray that missed.
    ASSERT_EQ(hit.collider->gameObject().Name(), "Crate");
    EXPECT_EQ(DecalProjector::ProjectOnSurface(hole, hit), nullptr) << "the crate is not static";
    EXPECT_EQ(DecalProjector::LiveCount(hole), 1);
    RaycastHit none;
    EXPECT_EQ(DecalProjector::ProjectOnSurface(hole, none), nullptr) << "a hit with no collider";
}

TEST_F(DecalProjection, ACopyDestroyedElsewhereIsMadeAgainAndTargetsHideTheirMarks) {
    GameObject* limb = tw.Create("Limb");
    Decal* onLimb = DecalProjector::Project(hole, {0, 0, 0}, QuatIdentity(), &limb->transform());
    ASSERT_NE(onLimb, nullptr);
    onLimb->projectionTarget = limb;
    EXPECT_TRUE(onLimb->TargetVisible());
    limb->SetActive(false);
    EXPECT_FALSE(onLimb->TargetVisible());
    limb->SetActive(true);
    Destroy(limb);  // takes the mark with it
    tw.Step();
    EXPECT_EQ(DecalProjector::LiveCount(hole), 0);
    EXPECT_EQ(DecalProjector::Count().live, 0u) << "a destroyed copy is not counted";
    // Four calls against a cap of 3: the slots of the destroyed copy must be free again, and the
    // fourth call reuses a living one.
    for (int i = 0; i < 4; ++i) ASSERT_NE(DecalProjector::Project(hole, {0, 0, 4.5f}, QuatIdentity()), nullptr);
    EXPECT_EQ(DecalProjector::LiveCount(hole), 3);
}

TEST_F(DecalProjection, TemplatesThatAreNotDecalsAreRefused) {
    EXPECT_EQ(DecalProjector::Project(tw.FindInScene("Crate"), {0, 0, 0}, QuatIdentity()), nullptr);
    EXPECT_EQ(DecalProjector::Project(nullptr, {0, 0, 0}, QuatIdentity()), nullptr);
    GameObject* gone = tw.Create("Gone");
    Destroy(gone);
    EXPECT_EQ(DecalProjector::Project(gone, {0, 0, 0}, QuatIdentity()), nullptr);
}

TEST_F(DecalProjection, ImmediateMeshCallsLastOneFrame) {
    auto mat = std::make_shared<Material>(ShaderKind::Unlit);
    Graphics::DrawMesh(Mesh::Primitive(PrimitiveType::Box), {0, 0, 0}, QuatIdentity(), mat, 0);
    Graphics::DrawMesh(nullptr, {0, 0, 0}, QuatIdentity(), mat, 0);  // ignored
    ASSERT_EQ(Graphics::FrameCalls().size(), 1u);
    EXPECT_EQ(Graphics::FrameCalls()[0].material, mat);
    tw.Step();
    EXPECT_TRUE(Graphics::FrameCalls().empty());
    // Only the local pointer is left, so the queue dropped its reference along with the call.
    EXPECT_EQ(mat.use_count(), 1) << "the list lets go of what it drew";
}

}  // namespace
