/*
 * Tracks the enabled renderers and settles what each one draws: its materials, its mesh and its
 * world box. Materials start out shared, and _instanced records per slot which ones this renderer
 * already owns, so GetMaterial and GetMaterials clone a slot only while its flag is false. For
 * skinned meshes, SkinMatrices turns bone transforms into matrices and BakeMesh applies them to
 * the vertices on the CPU.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Registry.h"
#include "engine/render/RenderMath.h"

namespace eng {

void Renderer::Describe(Schema<Renderer>& s) {
    s.Field("materials", &Renderer::materials, "material assets: the first draws the mesh, each further one draws it again on top");
    s.Field("color", &Renderer::color, "base colour when no material is given");
    s.Field("castShadows", &Renderer::castShadows, "drawn into the shadow map");
    s.Field("receiveShadows", &Renderer::receiveShadows, "darkened by shadows");
}

const std::vector<Renderer*>& Renderer::All() { return render::Registry<Renderer>::List(); }

void Renderer::EnsureMaterial() {
    // Only slot 0 is checked and filled, so later slots may stay null.
    if (!materials.empty() && materials[0]) return;
    auto m = std::make_shared<Material>(DefaultShader());
    m->SetColor("_BaseColor", color);
    m->transparent = color.a < 1.0f;
    m->SetName(Name() + " material");
    if (materials.empty()) materials.push_back(m);
    else materials[0] = m;
    _instanced.assign(materials.size(), false);
    // The material made here belongs to no one else, so GetMaterial hands it out without cloning
    // it.
    _instanced[0] = true;
}

void Renderer::OnCreate() { EnsureMaterial(); }
void Renderer::OnEnable() { render::Registry<Renderer>::Add(this); }
void Renderer::OnDisable() { render::Registry<Renderer>::Remove(this); }

Material* Renderer::GetMaterial() {
    EnsureMaterial();
    // `materials` is public and may have grown since the last call; new slots get false and are
    // treated as shared.
    _instanced.resize(materials.size(), false);
    if (!_instanced[0]) {
        materials[0] = materials[0]->Clone();
        _instanced[0] = true;
    }
    return materials[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    EnsureMaterial();
    _instanced.resize(materials.size(), false);
    for (size_t i = 0; i < materials.size(); ++i)
        if (!_instanced[i] && materials[i]) {
            materials[i] = materials[i]->Clone();
            _instanced[i] = true;
        }
    return materials;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
    // Flags are cleared before EnsureMaterial, which sets slot 0 back to true when `m` was null
    // and a material had to be made.
    _instanced.assign(materials.size(), false);
    EnsureMaterial();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials = std::move(m);
    _instanced.assign(materials.size(), false);
    EnsureMaterial();
}

// ---- MeshRenderer ----

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Field("mesh", &MeshRenderer::mesh, "box, sphere, capsule, cylinder, plane or quad");
}

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() {
    // Fetched once and kept: a later change to `mesh` shows here only after SetMesh(nullptr) drops
    // the kept one.
    if (!_mesh) _mesh = Mesh::Primitive(mesh);
    return _mesh;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* m = _mesh ? _mesh.get() : Mesh::Primitive(mesh).get();
    return render::TransformBounds(m->bounds, transform().LocalToWorld());
}

// ---- SkinnedMeshRenderer ----

void SkinnedMeshRenderer::Describe(Schema<SkinnedMeshRenderer>& s) {
    s.Field("bones", &SkinnedMeshRenderer::bones, "bone transforms, in the mesh's bone order");
    s.Field("rootBone", &SkinnedMeshRenderer::rootBone, "the bone the bounds follow");
}

const std::vector<Matrix4>& SkinnedMeshRenderer::SkinMatrices() {
    size_t n = std::min<size_t>(bones.size(), kMaxBones);
    if (_mesh) n = std::min(n, _mesh->bindposes.size());
    // At least one entry is kept, so BakeMesh can read skin[0] and use size() - 1 even with no
    // bones.
    _skin.resize(std::max<size_t>(n, 1));
    Matrix4 own = transform().LocalToWorld();
    if (n == 0) {
        _skin[0] = own;
        return _skin;
    }
    for (size_t i = 0; i < n; ++i) {
        Transform* b = bones[i].Get();
        // Read right to left: the bind pose takes a vertex from mesh space into the bone's space,
        // then the bone's matrix takes it to the world.
        _skin[i] = (b ? b->LocalToWorld() : own) * _mesh->bindposes[i];
    }
    return _skin;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
    out.vertices.clear();
    out.normals.clear();
    out.triangles.clear();
    out.uv.clear();
    if (!_mesh) return;
    const auto& skin = SkinMatrices();
    const Mesh& m = *_mesh;
    out.vertices.resize(m.vertices.size());
    out.normals.resize(m.vertices.size(), Vec3Up);
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        Matrix4 k(0.0f);
        if (m.IsSkinned()) {
            const BoneWeight& w = m.boneWeights[v];
            for (int j = 0; j < 4; ++j) {
                // An index past the last matrix is clamped to it: with 3 matrices, index 7 reads
                // matrix 2.
                size_t bi = std::min<size_t>(w.index[static_cast<size_t>(j)], skin.size() - 1);
                k += skin[bi] * w.weight[static_cast<size_t>(j)];
            }
        } else {
            k = skin[0];
        }
        out.vertices[v] = Vector3(k * Vector4(m.vertices[v], 1.0f));
        // w = 0 keeps the bone's translation out of the normal; blending and scale can change its
        // length, hence Normalized.
        if (v < m.normals.size()) out.normals[v] = Normalized(Vector3(k * Vector4(m.normals[v], 0.0f)));
    }
    out.uv = m.uv;
    out.triangles = m.triangles;
    out.RecalculateBounds();
    out.MarkChanged();
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!_mesh) return render::MakeBounds(transform().Position(), Vec3Zero);
    Transform* root = rootBone.Get();
    const Transform& t = root ? *root : transform();
    // The bind-pose box grown by half its size, so bent limbs stay inside.
    Bounds b = _mesh->bounds;
    b.extents *= 1.5f;
    if (root && !_mesh->bindposes.empty()) {
        Matrix4 m = t.LocalToWorld() * _mesh->bindposes[0];
        return render::TransformBounds(b, m);
    }
    return render::TransformBounds(b, t.LocalToWorld());
}

}  // namespace eng
