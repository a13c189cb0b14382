#pragma once
// Triangle meshes: the built-in primitives every prop and body segment uses, and meshes made in
// code (skinned bodies carry bone weights and bind poses). Triangles wind clockwise seen from
// the front, the left-handed convention: cross(b - a, c - a) points out of the surface.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Serde.h"

namespace eng {

enum class PrimitiveType : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Count };

template <>
struct EnumNames<PrimitiveType> {
    static constexpr const char* const list[] = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
    static constexpr const char* const* names = list;
    static constexpr int count = 6;
};

struct BoneWeight {
    std::array<uint8_t, 4> index{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

class Mesh : public Object {
public:
    Mesh();
    ~Mesh() override;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;
    std::vector<BoneWeight> boneWeights;  // empty, or one per vertex
    std::vector<Matrix4> bindposes;       // bone space from mesh space, one per bone

    Bounds bounds;
    void RecalculateBounds();
    void RecalculateNormals();
    // Call after editing the arrays so the GPU copy is refreshed.
    void MarkChanged() { ++_version; }
    uint32_t Version() const { return _version; }
    uint64_t GpuKey() const { return _gpuKey; }
    bool IsSkinned() const { return !boneWeights.empty() && boneWeights.size() == vertices.size(); }

    // Shared, built once: box 1 x 1 x 1; sphere diameter 1; capsule and cylinder 2 high with
    // radius 0.5 along Y; plane 10 x 10 facing up; quad 1 x 1 facing -Z.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    static void Build(PrimitiveType type, Mesh& out);

    // GPU copies of destroyed meshes, for the device to free (main thread).
    static std::vector<uint64_t>& ReleasedKeys();

private:
    uint32_t _version = 1;
    uint64_t _gpuKey = 0;
};

uint64_t NextGpuKey();

}  // namespace eng
