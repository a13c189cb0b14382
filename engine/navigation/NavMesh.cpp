// Bakes one navigation mesh (a single tile) from the static, non-trigger colliders of the live
// scenes: boxes, spheres and capsules as their outlines, mesh colliders as their triangles.
#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
// Sole owner of the live mesh. Being a function-local static it is built on first use, and its
// pointer is null until a bake succeeds and again after Clear or a failed bake.
std::unique_ptr<NavMeshData>& Live() {
    static std::unique_ptr<NavMeshData> d;
    return d;
}

// Triangle soup in the layout Recast reads: three floats per vertex, three indices per triangle
// and one area byte per triangle. tris and areas must grow together, since areas[i] belongs to the
// triangle that starts at tris[3 * i].
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float walkableY = 0.7f;  // cos of the steepest walkable slope

    // Returns the index of the vertex just added: with 9 floats stored after the insert, 9 / 3 - 1
    // gives 2.
    int AddVertex(const Vector3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3 - 1);
    }
    // A face of a closed shape: wound so Recast's normal points away from the shape's centre.
    void AddFace(int a, int b, int c, const Vector3& centre, bool doubleSided) {
        Vector3 va = V(a), vb = V(b), vc = V(c);
        Vector3 n = Cross(vb - va, vc - va);
        // The cross product is twice the triangle's area in length, so this drops slivers and
        // collapsed triangles, which have no usable normal to classify.
        if (SqrMagnitude(n) < 1e-12f) return;
        // A normal pointing toward the centre means the winding is inward. Swapping two corners
        // and negating n keeps both in agreement, so callers may list the corners in either order.
        if (!doubleSided && Dot(n, (va + vb + vc) / 3.0f - centre) < 0) {
            std::swap(b, c);
            n = -n;
        }
        n = Normalized(n);
        // n.y is the cosine of the face's tilt: 1 for a floor, 0 for a wall. With a 45 degree
        // slope the limit is about 0.707. Double-sided faces have no known outside, so either
        // direction counts. Steep faces are still stored, as null area, because they must block
        // the space they fill.
        bool walkable = doubleSided ? std::fabs(n.y) > walkableY : n.y > walkableY;
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    Vector3 V(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }

    void AddBox(const Transform& t, const Vector3& centre, const Vector3& half) {
        Quaternion r = t.Rotation();
        Vector3 c = t.Position() + r * centre;
        int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
            // (binary 101) is therefore +x, -y, +z.
            Vector3 s((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
            AddVertex(c + r * (s * half));
        }
        // Each row walks around one side of the box, so corners 0-1-2 and 0-2-3 of the row split
        // it into two triangles. The rows need no consistent winding, as AddFace corrects it.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (auto& f : kFaces) {
            AddFace(base + f[0], base + f[1], base + f[2], c, false);
            AddFace(base + f[0], base + f[2], base + f[3], c, false);
        }
    }
    void AddSphere(const Vector3& c, float radius) {
        constexpr int kRings = 6, kSegs = 10;
        int base = static_cast<int>(verts.size() / 3);
        // There are kRings + 1 rows of vertices, from the top pole to the bottom one. All ten
        // vertices of a pole row coincide.
        for (int i = 0; i <= kRings; ++i) {
            float th = math::PI * static_cast<float>(i) / kRings;
            for (int j = 0; j < kSegs; ++j) {
                float ph = 2 * math::PI * static_cast<float>(j) / kSegs;
                AddVertex(c + radius * Vector3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)));
            }
        }
        for (int i = 0; i < kRings; ++i)
            for (int j = 0; j < kSegs; ++j) {
                // The modulo joins the last segment to the first: with j = 9, the neighbour is j =
                // 0 of the same ring. Next to a pole one of the two triangles has no area, and
                // AddFace drops it.
                int a = base + i * kSegs + j, b = base + i * kSegs + (j + 1) % kSegs;
                int d = a + kSegs, e = b + kSegs;
                AddFace(a, b, e, c, false);
                AddFace(a, e, d, c, false);
            }
    }
};

// Appends the outlines of all matching colliders in world space. Without a world it adds nothing,
// which Bake then treats as a failure.
void Collect(Geometry& g, const NavMeshBuildSettings& s) {
    World* w = World::TryGet();
    if (!w) return;
    w->ForEachObject([&](GameObject& o) {
        if (!o.GetScene() || !o.GetScene()->IsLive() || !o.ActiveInHierarchy()) return;
        // One bit per layer: the default mask ~(1 << 2) takes every layer except 2.
        if (!(s.layerMask & (1 << o.Layer()))) return;
        std::vector<Collider*> cols;
        o.GetComponents(cols);
        for (Collider* c : cols) {
            if (!c->IsActiveAndEnabled() || c->IsTrigger()) continue;
            if (o.GetComponentInParent<Rigidbody>()) continue;  // moving things are not ground
            const Transform& t = o.transform();
            Vector3 scale = t.LossyScale();
            if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                // Scale goes into the centre and half size here because AddBox applies only
                // rotation and position. The absolute value keeps the extents positive under a
                // mirrored scale.
                g.AddBox(t, b->Center() * scale, glm::abs(b->Size() * scale) * 0.5f);
            } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
                // A sphere stays a sphere under uneven scale, so the largest axis sets the radius:
                // radius 0.5 with scale (1, 3, 2) gives 1.5.
                float r = std::fabs(sp->Radius()) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
                g.AddSphere(t.Position() + t.Rotation() * (sp->Center() * scale), r);
            } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
                float r, h;
                cap->ScaledDims(scale, r, h);
                Vector3 half(r);
                // A capsule is baked as the box around it. With r = 0.5, h = 1 and direction 1 the
                // half extents are (0.5, 1.5, 0.5). The clamp keeps the axis index inside the
                // vector.
                half[std::clamp(cap->Direction(), 0, 2)] = h + r;
                g.AddBox(t, cap->Center() * scale, half);
            } else if (auto* m = dynamic_cast<MeshCollider*>(c)) {
                // The mesh's indices start at zero, so they are shifted by the vertices already
                // collected from other colliders.
                int base = static_cast<int>(g.verts.size() / 3);
                for (const Vector3& v : m->Vertices()) g.AddVertex(t.TransformPoint(v));
                const auto& tri = m->Triangles();
                const int nv = static_cast<int>(m->Vertices().size());
                for (size_t i = 0; i + 2 < tri.size(); i += 3) {
                    // An index outside this mesh would make AddFace read another collider's
                    // vertices or run past the array, so the triangle is skipped.
                    if (tri[i] < 0 || tri[i + 1] < 0 || tri[i + 2] < 0 || tri[i] >= nv || tri[i + 1] >= nv || tri[i + 2] >= nv)
                        continue;
                    // The centre is not used for double-sided faces, hence the zero vector.
                    g.AddFace(base + tri[i], base + tri[i + 1], base + tri[i + 2], Vector3(0), true);
                }
            }
        }
    });
}

// Frees Recast's intermediate data on every way out.
struct RecastBuild {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastBuild() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};
}  // namespace

// Takes ownership of the mesh and frees it in the destructor. The query can hold 4096 search
// nodes, which bounds how far one path search may spread.
NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings)
    : _mesh(mesh), _query(dtAllocNavMeshQuery()), _settings(settings) {
    _query->init(_mesh, 4096);
    // A polygon passes when it shares at least one flag with the include mask. Polygons whose
    // flags are 0 are therefore refused even with all bits set here.
    _filter.setIncludeFlags(0xffff);
    _filter.setExcludeFlags(0);
}

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

// Snaps p to the closest polygon inside a box that reaches `half` to each side. On failure `out`
// is left as it was.
bool NavMeshData::Nearest(const Vector3& p, const Vector3& half, dtPolyRef& ref, Vector3& out) const {
    float c[3] = {p.x, p.y, p.z}, e[3] = {half.x, half.y, half.z}, nearest[3];
    ref = 0;
    // Detour reports success even when the box holds no polygon; only the zero ref shows that.
    if (dtStatusFailed(_query->findNearestPoly(c, e, &_filter, &ref, nearest)) || !ref) return false;
    out = FromDt(nearest);
    return true;
}

NavMeshBuildSettings& NavMesh::Settings() {
    static NavMeshBuildSettings s;
    return s;
}

NavMeshData* NavMesh::Data() { return Live().get(); }
bool NavMesh::HasMesh() { return Live() != nullptr; }

void NavMesh::Clear() {
    if (NavigationModule* m = NavigationModule::Current()) {
        // The mesh goes before the rebuild, so the crowd is set up again with no mesh live.
        Live().reset();
        m->crowd().Rebuild();
        return;
    }
    Live().reset();
}

bool NavMesh::Bake() { return Bake(Settings()); }

// Collects triangles, then either loads a cached tile for exactly this input or runs Recast and
// saves the result. The previous mesh is dropped before the outcome is known, so a failed bake
// leaves the world without one.
bool NavMesh::Bake(const NavMeshBuildSettings& s) {
    Geometry g;
    g.walkableY = std::cos(s.agentSlope * math::Deg2Rad);
    Collect(g, s);
    Live().reset();
    // Every exit goes through here, because the crowd must be rebuilt whether a new mesh is live
    // or the old one is just gone.
    auto finish = [](bool ok) {
        if (NavigationModule* m = NavigationModule::Current()) m->crowd().Rebuild();
        return ok;
    };
    if (g.tris.empty()) return finish(false);

    rcConfig cfg;
    // Zeroing gives the fields not set below fixed values, which matters because the raw bytes
    // become part of the cache key.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // World sizes become whole cells, rounded to the cautious side: height and radius up, climb
    // down. With the defaults that is 2.0 / 0.1 = 20, 0.4 / 0.1 = 4 and 0.5 / 0.2 = 2.5, which
    // becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells. At a cell size of 0.2, 64 cells cover 2.56 square units;
    // regions under 400 cells are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most corners Detour accepts per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(g.verts.size() / 3), ntris = static_cast<int>(g.tris.size() / 3);
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Limits the cell count, not each side. The product is taken in 64 bits because two large ints
    // could overflow.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
        Log::Error("Navigation mesh: the walkable area ({} x {} cells) is too large to bake", cfg.width, cfg.height);
        return finish(false);
    }

    // The configuration as bytes: every number the bake reads beyond the triangles.
    std::string config(reinterpret_cast<const char*>(&cfg), sizeof cfg);
    // Rounding to cells loses detail: heights 1.95 and 2.0 both give 20 cells, yet the raw height
    // is stored in the tile. The unrounded values keep such bakes apart in the cache.
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight})
        config.append(reinterpret_cast<const char*>(&f), sizeof f);
    config.append(reinterpret_cast<const char*>(&s.layerMask), sizeof s.layerMask);
    const NavMeshCache::Source source{g.verts, g.tris, g.areas, std::move(config)};
    std::string cached;
    if (NavMeshCache::Load(source, cached)) {
        // The tile must come from dtAlloc because DT_TILE_FREE_DATA makes the mesh release it with
        // Detour's own allocator.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(cached.size()), DT_ALLOC_PERM));
        std::memcpy(data, cached.data(), cached.size());
        dtNavMesh* mesh = dtAllocNavMesh();
        if (!dtStatusFailed(mesh->init(data, static_cast<int>(cached.size()), DT_TILE_FREE_DATA))) {
            Live() = std::make_unique<NavMeshData>(mesh, s);
            Log::Info("Navigation mesh: loaded the cached bake");
            return finish(true);
        }
        // The mesh takes over the tile only when init succeeds, so after a refusal both are freed
        // here.
        dtFree(data);
        dtFreeNavMesh(mesh);
        Log::Warning("Navigation mesh: Detour refused the cached bake; baking again");
    }

    rcContext ctx(false);
    RecastBuild b;
    // Each stage feeds the next, and the && chains stop at the first one that fails.
    bool ok = rcCreateHeightfield(&ctx, *b.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), g.areas.data(), ntris, *b.hf,
                                   cfg.walkableClimb);
    if (ok) {
        // The filters work on the finished heightfield and must run before it is compacted, since
        // only spans still walkable then are carried over.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.hf);
        // Erosion comes before the distance field and regions, so polygons already keep the
        // agent's radius away from walls and a path can treat the agent as a point.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf, *b.chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf) && rcBuildDistanceField(&ctx, *b.chf) &&
             rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset) &&
             rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh);
    }
    if (!ok) {
        Log::Error("Navigation mesh: the bake failed");
        return finish(false);
    }
    if (b.pmesh->npolys == 0) return finish(false);
    // Flag 1 lets a polygon through the query filter; 0 shuts it out.
    for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    p.detailMeshes = b.dmesh->meshes;
    p.detailVerts = b.dmesh->verts;
    p.detailVertsCount = b.dmesh->nverts;
    p.detailTris = b.dmesh->tris;
    p.detailTriCount = b.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    // The polygon vertices are stored as cell offsets from these bounds, so bounds and cell sizes
    // must match the ones used to build them.
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Log::Error("Navigation mesh: too many polygons for one tile");
        return finish(false);
    }
    // Saved before init, which hands the buffer to the mesh and writes links into it. A failed
    // save does not stop the bake.
    NavMeshCache::Save(source, data, size);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        Log::Error("Navigation mesh: Detour refused the baked data");
        return finish(false);
    }
    Live() = std::make_unique<NavMeshData>(mesh, s);
    return finish(true);
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) {
    hit = {};
    NavMeshData* d = Data();
    // Written as a negated comparison so that NaN is refused too.
    if (!d || !(maxDistance > 0)) return false;
    dtPolyRef ref;
    Vector3 out;
    if (!d->Nearest(point, Vector3(maxDistance), ref, out)) return false;
    float dist = Distance(point, out);
    // Nearest searches a box, whose corners lie farther away than its sides. With maxDistance 2, a
    // point offset by (1.5, 0, 1.5) is inside the box but about 2.12 away.
    if (dist > maxDistance) return false;
    hit.position = out;
    hit.distance = dist;
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls it tight into
// corner points. The corners begin and end at the snapped points, not at the ones passed in.
bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    corners.clear();
    NavMeshData* d = Data();
    if (!d) return false;
    dtPolyRef a, b;
    Vector3 pa, pb;
    Vector3 ext(2, 4, 2);
    if (!d->Nearest(from, ext, a, pa) || !d->Nearest(to, ext, b, pb)) return false;
    // Caps both the polygons and the corners. A route through more than 256 polygons is cut short
    // and fails the end check below.
    constexpr int kMax = 256;
    dtPolyRef path[kMax];
    int n = 0;
    float fa[3] = {pa.x, pa.y, pa.z}, fb[3] = {pb.x, pb.y, pb.z};
    if (dtStatusFailed(d->query()->findPath(a, b, fa, fb, &d->filter(), path, &n, kMax)) || n == 0) return false;
    // When the goal can't be reached, Detour still succeeds, with a path to the closest polygon it
    // found.
    if (path[n - 1] != b) return false;  // only a partial path
    float pts[kMax * 3];
    int np = 0;
    d->query()->findStraightPath(fa, fb, path, n, pts, nullptr, nullptr, &np, kMax);
    for (int i = 0; i < np; ++i) corners.push_back(FromDt(pts + 3 * i));
    return np > 0;
}

}  // namespace eng
