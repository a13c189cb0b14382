// The renderer's maths without GL: our left-handed frame through the projection to screen
// pixels and back, framing a box orthographically, and world bounds.
#include <gtest/gtest.h>

#include "engine/render/RenderMath.h"

using namespace eng;
using namespace eng::render;

namespace {

constexpr float kW = 800, kH = 600;

CameraView MakeView(bool ortho, const Vector3& pos = Vec3Zero, const Quaternion& rot = QuatIdentity()) {
    CameraView v;
    v.view = ViewMatrix(pos, rot);
    v.projection = ortho ? OrthographicProjection(5.0f, kW / kH, 0.3f, 100.0f)
                         : PerspectiveProjection(60.0f, kW / kH, 0.3f, 100.0f);
    v.width = kW;
    v.height = kH;
    return v;
}

void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct ProjectionCase {
    const char* name;
    bool ortho;
    Vector3 world;
    int side;  // -1 left of / below the centre, 0 at it, +1 right of / above
    int up;
};

class ProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionTest, OurAxesLandOnTheScreenAsExpected) {
    const ProjectionCase& c = GetParam();
    Vector3 s = WorldToScreenPoint(MakeView(c.ortho), c.world);
    auto sign = [](float v, float centre) { return std::abs(v - centre) < 0.5f ? 0 : (v > centre ? 1 : -1); };
    EXPECT_EQ(sign(s.x, kW / 2), c.side) << s.x;
    EXPECT_EQ(sign(s.y, kH / 2), c.up) << s.y;
    // z is the distance along the camera's forward axis, positive in front.
    EXPECT_NEAR(s.z, c.world.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BothProjections, ProjectionTest,
                         ::testing::Values(ProjectionCase{"AheadPersp", false, {0, 0, 10}, 0, 0},
                                           ProjectionCase{"RightPersp", false, {2, 0, 10}, 1, 0},
                                           ProjectionCase{"LeftPersp", false, {-2, 0, 10}, -1, 0},
                                           ProjectionCase{"UpPersp", false, {0, 2, 10}, 0, 1},
                                           ProjectionCase{"DownRightPersp", false, {1, -1, 5}, 1, -1},
                                           ProjectionCase{"AheadOrtho", true, {0, 0, 50}, 0, 0},
                                           ProjectionCase{"RightOrtho", true, {2, 0, 50}, 1, 0},
                                           ProjectionCase{"UpOrtho", true, {0, 3, 5}, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Projection, NearAndFarPlanesMapToTheGlDepthRange) {
    for (bool ortho : {false, true}) {
        CameraView v = MakeView(ortho);
        Vector4 nearClip = v.projection * Vector4(0, 0, 0.3f, 1);
        Vector4 farClip = v.projection * Vector4(0, 0, 100.0f, 1);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f) << ortho;
        EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f) << ortho;
        // Behind the camera never lands inside the depth range in perspective.
        if (!ortho) {
            Vector4 behind = v.projection * Vector4(0, 0, -5.0f, 1);
            EXPECT_LT(behind.w, 0.0f);
        }
    }
}

TEST(Projection, PerspectiveEdgeOfTheFieldOfViewIsTheScreenEdge) {
    // At 60 degrees vertical, a point tan(30) x d above the axis sits on the top edge.
    CameraView v = MakeView(false);
    float d = 10, y = std::tan(30.0f * math::Deg2Rad) * d;
    EXPECT_NEAR(WorldToScreenPoint(v, {0, y, d}).y, kH, 0.01f);
    float x = y * kW / kH;
    EXPECT_NEAR(WorldToScreenPoint(v, {x, 0, d}).x, kW, 0.01f);
}

TEST(Projection, TurnedCameraLooksAlongItsForward) {
    // Yaw 90 degrees: forward is +X, right is -Z (left-handed).
    Quaternion yaw = Euler(0, 90, 0);
    CameraView v = MakeView(false, {1, 2, 3}, yaw);
    Vector3 centre = WorldToScreenPoint(v, Vector3(1, 2, 3) + Vector3(7, 0, 0));
    EXPECT_NEAR(centre.x, kW / 2, 0.01f);
    EXPECT_NEAR(centre.y, kH / 2, 0.01f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
    EXPECT_GT(WorldToScreenPoint(v, Vector3(8, 2, 2)).x, kW / 2);
}

TEST(ScreenRays, RayThroughAPixelPassesThroughWhatIsDrawnThere) {
    for (bool ortho : {false, true}) {
        CameraView v = MakeView(ortho, {0.5f, 1.5f, -4}, Euler(20, -35, 0));
        for (Vector2 px : {Vector2(kW / 2, kH / 2), Vector2(0, 0), Vector2(kW, kH), Vector2(123, 456)}) {
            Ray r = ScreenPointToRay(v, px);
            EXPECT_NEAR(Magnitude(r.direction), 1.0f, 1e-5f);
            // The ray starts on the near plane ...
            EXPECT_NEAR(WorldToScreenPoint(v, r.origin).z, 0.3f, 1e-3f);
            // ... and every point along it projects back onto the same pixel.
            Vector3 back = WorldToScreenPoint(v, r.GetPoint(25.0f));
            EXPECT_NEAR(back.x, px.x, 0.05f) << ortho;
            EXPECT_NEAR(back.y, px.y, 0.05f) << ortho;
        }
    }
}

TEST(ScreenRays, CentreRayIsTheCameraForward) {
    Quaternion rot = Euler(10, 70, 0);
    Ray r = ScreenPointToRay(MakeView(false, {0, 0, 0}, rot), {kW / 2, kH / 2});
    ExpectVec(r.direction, rot * Vec3Forward, 1e-4f);
}

TEST(ScreenRays, ScreenToWorldUndoesWorldToScreen) {
    for (bool ortho : {false, true}) {
        CameraView v = MakeView(ortho, {3, 1, 2}, Euler(-15, 200, 5));
        Vector3 world{4, -1, 9};
        Vector3 s = WorldToScreenPoint(v, world);
        ExpectVec(ScreenToWorldPoint(v, s), world, 2e-3f);
    }
}

TEST(OrthoFraming, FramesAPropTwoWideOneHighHalfDeep) {
    Bounds b = MakeBounds(Vec3Zero, Vector3(2, 1, 0.5f));
    OrthoFraming f = FrameBounds(b, Vec3Forward, 1.0f);
    float d = 1.5f * std::sqrt(4.0f + 1.0f + 0.25f);
    EXPECT_NEAR(d, 3.437f, 1e-3f);
    ExpectVec(f.position, {0, 0, -d});
    EXPECT_FLOAT_EQ(f.halfHeight, 1.0f);
    EXPECT_FLOAT_EQ(f.nearPlane, 0.001f);
    EXPECT_NEAR(f.farPlane, Magnitude(b.extents) + d, 1e-5f);
}

TEST(OrthoFraming, FramingFollowsTheBoxCentreAndForward) {
    Bounds b = MakeBounds(Vector3(5, 2, -1), Vector3(1, 3, 1));
    OrthoFraming f = FrameBounds(b, Vector3(0, 0, 2), 2.0f);  // forward need not be unit length
    float d = 1.5f * Magnitude(Vector3(1, 3, 1));
    ExpectVec(f.position, Vector3(5, 2, -1 - d));
    EXPECT_FLOAT_EQ(f.halfHeight, 1.5f * 2.0f);  // the larger of x and y extents, times the aspect
}

TEST(OrthoFraming, EmptyBoundsGiveACameraAtTheCentre) {
    OrthoFraming f = FrameBounds(Bounds(), Vec3Forward, 1.0f);
    ExpectVec(f.position, Vec3Zero);
    EXPECT_FLOAT_EQ(f.halfHeight, 0.0f);
    EXPECT_FLOAT_EQ(f.farPlane, 0.0f);
}

TEST(WorldBounds, RotationAndScaleMoveTheBox) {
    Bounds local = MakeBounds(Vector3(1, 0, 0), Vector3(2, 1, 4));
    Bounds w = TransformBounds(local, TRS({10, 0, 0}, Euler(0, 90, 0), {1, 2, 1}));
    // Yaw 90: local +X goes to world -Z, local Z to world X; the y scale doubles the height.
    ExpectVec(w.center, {10, 0, -1});
    ExpectVec(w.Size(), {4, 2, 2});
}

}  // namespace
