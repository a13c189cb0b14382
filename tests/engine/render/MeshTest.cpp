// Built-in primitive meshes: sizes as documented, indices in range, unit normals, and every
// triangle wound clockwise seen from outside, which the renderer's face culling relies on.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace eng;

namespace {

// Checks the shared primitives case by case against an expected size and a way to tell outward
// from inward, then tests facing and normal recalculation on single meshes. Each case runs through
// one parameterised test, which confirms that the arrays agree in length before it walks the
// triangles by index.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
    bool convex;  // outward = away from the centre
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, ShapeSizeAndWinding) {
    const PrimitiveCase& c = GetParam();
    auto mesh = Mesh::Primitive(c.type);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh, Mesh::Primitive(c.type)) << "built once and shared";
    EXPECT_NEAR(mesh->bounds.Size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(mesh->bounds.Size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(mesh->bounds.Size().z, c.size.z, 1e-4f);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    ASSERT_FALSE(mesh->triangles.empty());
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(Magnitude(n), 1.0f, 1e-4f);
    int wrong = 0;
    for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
        uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1], d = mesh->triangles[i + 2];
        // Has to stop the test before the lookups below, which would read past the vertex array on
        // a bad index.
        ASSERT_LT(std::max({a, b, d}), mesh->vertices.size());
        Vector3 pa = mesh->vertices[a], pb = mesh->vertices[b], pc = mesh->vertices[d];
        // Clockwise corners give a cross product pointing at the viewer: (0,0,0), (0,1,0), (1,0,0)
        // yields (0,0,-1), towards someone at -Z.
        Vector3 face = Cross(pb - pa, pc - pa);
        // A flat mesh contains its own centre, so centroid minus centre would lie in the surface
        // and the dot product would be 0; its vertex normal is used instead. Zero-area triangles
        // also give 0 and count as wrong.
        Vector3 out = c.convex ? (pa + pb + pc) / 3.0f - mesh->bounds.center : mesh->normals[a];
        if (Dot(face, out) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing inwards";
}

// The test name is looked up by the enumerator's value, so the name table must keep the enum's
// order.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Box, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}, false},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}, false}),
                         [](const auto& i) { return std::string(EnumNames<PrimitiveType>::names[static_cast<int>(i.param.type)]); });

TEST(Mesh, PlaneFacesUpAndQuadFacesTheCamera) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals[0], Vec3Up);
    // A camera at the origin looks along +Z, so the quad faces -Z.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals[0], Vec3Back);
}

TEST(Mesh, RecalculateNormalsFollowsWinding) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};  // clockwise seen from -Z
    m.triangles = {0, 1, 2};
    // Read after the arrays are filled, so that only the recalculation can account for the rise.
    uint32_t before = m.Version();
    m.RecalculateNormals();
    EXPECT_EQ(m.normals[0], Vec3Back);
    EXPECT_GT(m.Version(), before);
}

}  // namespace
