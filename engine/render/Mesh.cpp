/*
 * Builds the primitive meshes and derives bounds and normals from raw vertex arrays. Build fills a
 * mesh through Builder, which appends vertices and orders each triangle to face a given direction,
 * then refreshes the bounds and bumps the version. Primitive runs Build once per type and hands
 * out the shared result. Each mesh takes a unique key when constructed and puts it on the released
 * list when destroyed.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Geometry.h"

namespace eng {

// The counter is raised before it is returned, so the first key is 1 and 0 is not handed out.
uint64_t NextGpuKey() {
    static uint64_t next = 0;
    return ++next;
}

Mesh::Mesh() : _gpuKey(NextGpuKey()) { _name = "Mesh"; }
Mesh::~Mesh() { ReleasedKeys().push_back(_gpuKey); }

std::vector<uint64_t>& Mesh::ReleasedKeys() {
    static auto* keys = new std::vector<uint64_t>();  // never freed: meshes may die at exit
    return *keys;
}

// This leaves the version alone, so a caller that also edited the arrays must still call
// MarkChanged.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    render::SetMinMax(bounds, mn, mx);
}

// Gives smooth normals: each vertex sums the normals of the triangles that use it. The cross
// products are added before being normalised, and their length is twice the triangle's area, so
// large triangles weigh more than small ones.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3Zero);
    // The i + 2 test ignores one or two leftover indices at the end of the list.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle that names a missing vertex is skipped, so it cannot read or write past the
        // arrays.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = Normalized(n);
    MarkChanged();
}

namespace {

// Appends to the mesh it refers to. Add pushes to all three vertex arrays together, which keeps
// them the same length, and returns the new vertex's index for Tri and Quad.
struct Builder {
    Mesh& m;
    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Emits a triangle facing along `outward`, flipping the order when needed.
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        Vector3 n = Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (Dot(n, outward) < 0) std::swap(b, c);
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    // The corners must run around the outline, since the quad is split along the a to c diagonal.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
};

// Each face gets four vertices of its own, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would look rounded.
void BuildBox(Builder& b) {
    const Vector3 axes[6] = {Vec3Right, Vec3Left, Vec3Up, Vec3Down, Vec3Forward, Vec3Back};
    for (const Vector3& n : axes) {
        // The helper axis must not be parallel to n, or the cross product below would be zero. For
        // n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so the first corner is (0.5, -0.5,
        // -0.5).
        Vector3 u = std::abs(n.y) > 0.5f ? Vec3Right : Vector3(0, 1, 0);
        Vector3 v = Cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3, n);
    }
}

// A surface of revolution about Y: rings from bottom to top, each with a radius and a height.
void BuildLathe(Builder& b, const std::vector<Vector2>& profile, const std::vector<Vector2>& profileNormals,
                int segments) {
    // Indices count from here, so the surface can be added to a mesh that already has vertices.
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // The last point of a ring repeats the first position but has u = 1 instead of 0. Without
        // it the last segment would run the texture backwards across its whole width.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * math::PI * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vector3 p{profile[r].x * ca, profile[r].y, profile[r].x * sa};
            Vector3 n = Normalized(Vector3(profileNormals[r].x * ca, profileNormals[r].y, profileNormals[r].x * sa));
            // The division by rings - 1 means a profile needs at least two entries.
            b.Add(p, n, {static_cast<float>(s) / static_cast<float>(segments),
                         static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments a row holds 25 vertices, so ring 1, segment 2 gives i0 = base + 27,
            // i1 = base + 28, i2 = base + 53 and i3 = base + 52.
            uint32_t i0 = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            uint32_t i1 = i0 + 1, i2 = i0 + row + 1, i3 = i0 + row;
            Vector3 mid = (b.m.vertices[i0] + b.m.vertices[i2]) * 0.5f;
            // The summed normals of two opposite corners give an outward direction good enough to
            // choose the winding of both triangles.
            Vector3 out = b.m.normals[i0] + b.m.normals[i2];
            (void)mid;
            // Degenerate triangles at the poles are skipped.
            if (Magnitude(Cross(b.m.vertices[i1] - b.m.vertices[i0], b.m.vertices[i2] - b.m.vertices[i0])) > 1e-9f)
                b.Tri(i0, i1, i2, out);
            if (Magnitude(Cross(b.m.vertices[i2] - b.m.vertices[i0], b.m.vertices[i3] - b.m.vertices[i0])) > 1e-9f)
                b.Tri(i0, i2, i3, out);
        }
}

// A fan around a centre vertex. It has its own rim vertices, so a cylinder's flat cap does not
// share normals with its side.
void BuildDisc(Builder& b, float y, float radius, const Vector3& n, int segments) {
    uint32_t c = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * math::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) b.Tri(c, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1, n);
}

// Joins two half spheres whose centres lie at -halfCylinder and +halfCylinder. The equator appears
// in both caps: for a capsule the strip between the two rings is the straight side, while for a
// sphere they coincide and the lathe drops the empty strip. A radius of 0.5 and a halfCylinder of
// 0.5 reach from y = -1 to 1.
void BuildSphereLike(Builder& b, float radius, float halfCylinder, int segments, int ringsPerCap) {
    std::vector<Vector2> prof, nrm;
    for (int i = 0; i <= ringsPerCap; ++i) {  // bottom cap, south pole up to the equator
        float a = -math::PI / 2 + (math::PI / 2) * static_cast<float>(i) / static_cast<float>(ringsPerCap);
        prof.push_back({radius * std::cos(a), -halfCylinder + radius * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    for (int i = 0; i <= ringsPerCap; ++i) {  // top cap, equator to north pole
        float a = (math::PI / 2) * static_cast<float>(i) / static_cast<float>(ringsPerCap);
        prof.push_back({radius * std::cos(a), halfCylinder + radius * std::sin(a)});
        nrm.push_back({std::cos(a), std::sin(a)});
    }
    BuildLathe(b, prof, nrm, segments);
}

}  // namespace

// Everything is cleared first, skinning data included, so an existing mesh can be rebuilt. Count
// adds nothing and leaves an empty mesh with default bounds.
void Mesh::Build(PrimitiveType type, Mesh& out) {
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.triangles.clear();
    out.boneWeights.clear();
    out.bindposes.clear();
    Builder b{out};
    constexpr int kSegments = 24;
    switch (type) {
        case PrimitiveType::Box: BuildBox(b); break;
        case PrimitiveType::Sphere: BuildSphereLike(b, 0.5f, 0.0f, kSegments, 8); break;
        case PrimitiveType::Capsule: BuildSphereLike(b, 0.5f, 0.5f, kSegments, 6); break;
        case PrimitiveType::Cylinder:
            // Both profile normals point straight out, so the side is shaded round but not tilted
            // towards the caps.
            BuildLathe(b, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}}, kSegments);
            BuildDisc(b, 1.0f, 0.5f, Vec3Up, kSegments);
            BuildDisc(b, -1.0f, 0.5f, Vec3Down, kSegments);
            break;
        case PrimitiveType::Plane: {
            // Ten cells a side need 11 x 11 = 121 vertices, with x and z running from -5 to 5.
            constexpr int n = 10;
            for (int z = 0; z <= n; ++z)
                for (int x = 0; x <= n; ++x)
                    b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vec3Up,
                          {static_cast<float>(x) / n, static_cast<float>(z) / n});
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x) {
                    uint32_t i0 = static_cast<uint32_t>(z * (n + 1) + x);
                    // A row holds n + 1 = 11 vertices: the cell at z = 1, x = 2 has i0 = 13 and
                    // the other corners 14, 25 and 24.
                    b.Quad(i0, i0 + 1, i0 + n + 2, i0 + n + 1, Vec3Up);
                }
            break;
        }
        case PrimitiveType::Quad: {
            uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, Vec3Back, {0, 0});
            uint32_t i1 = b.Add({0.5f, -0.5f, 0}, Vec3Back, {1, 0});
            uint32_t i2 = b.Add({0.5f, 0.5f, 0}, Vec3Back, {1, 1});
            uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, Vec3Back, {0, 1});
            // These corners wind towards +Z, so Tri swaps two indices in each triangle to make the
            // quad face -Z.
            b.Quad(i0, i1, i2, i3, Vec3Back);
            break;
        }
        case PrimitiveType::Count: break;
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

// Every caller asking for a type gets the same mesh, so an edit to it shows wherever that
// primitive is used. Use Build on a separate mesh for a private copy.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // Kept for the whole run (never destroyed, so no order problem at exit).
    static auto* cache = new std::shared_ptr<Mesh>[static_cast<size_t>(PrimitiveType::Count)];
    auto& slot = cache[static_cast<size_t>(type) % static_cast<size_t>(PrimitiveType::Count)];
    if (!slot) {
        slot = std::make_shared<Mesh>();
        Build(type, *slot);
        slot->SetName(EnumNames<PrimitiveType>::names[static_cast<size_t>(type) % 6]);
    }
    return slot;
}

}  // namespace eng
