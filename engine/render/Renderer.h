#pragma once
// Renderers draw a mesh (or lines, particles, decals) with materials. The first access to
// GetMaterial() gives this renderer its own copy, so tweening one prop's colour leaves the
// others alone; SharedMaterial() is the asset itself. With no material set, the renderer makes
// a Lit one from its "color" setting.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

enum class RendererKind : uint8_t { Mesh, Skinned, Line, Particles, Decal };

class Renderer : public Component {
    ENG_COMPONENT(Renderer, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    // Settings
    std::vector<std::shared_ptr<Material>> materials;
    Color color{1, 1, 1, 1};  // _BaseColor of the made material when `materials` is empty
    bool castShadows = true;
    bool receiveShadows = true;
    static void Describe(Schema<Renderer>& s);

    virtual RendererKind Kind() const = 0;
    // World-space box around what this renderer draws.
    virtual Bounds WorldBounds() const = 0;

    Material* GetMaterial();  // this renderer's own copy of the first material
    std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    int MaterialCount() const { return static_cast<int>(materials.size()); }

    static const std::vector<Renderer*>& All();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual ShaderKind DefaultShader() const { return ShaderKind::Lit; }
    void EnsureMaterial();

private:
    std::vector<bool> _instanced;
};

// A mesh (a built-in primitive, or one set from code) drawn with the object's transform.
class MeshRenderer : public Renderer {
    ENG_COMPONENT(MeshRenderer, Renderer)
public:
    PrimitiveType mesh = PrimitiveType::Box;
    static void Describe(Schema<MeshRenderer>& s);

    RendererKind Kind() const override { return RendererKind::Mesh; }
    Bounds WorldBounds() const override;
    const std::shared_ptr<Mesh>& GetMesh();
    void SetMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }

private:
    std::shared_ptr<Mesh> _mesh;
};

// A mesh bent by bone transforms: vertex = sum of weight x (bone world matrix x bind pose) x v.
// Drawn in world space (the object's own transform is not applied, the bones carry it).
class SkinnedMeshRenderer : public Renderer {
    ENG_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    static constexpr int kMaxBones = 64;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    static void Describe(Schema<SkinnedMeshRenderer>& s);

    RendererKind Kind() const override { return RendererKind::Skinned; }
    Bounds WorldBounds() const override;
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }

    // Bone matrices for this frame (missing bones: the renderer's own transform).
    const std::vector<Matrix4>& SkinMatrices();
    // The skinned pose on the CPU, in world space (tests, picking, bounds).
    void BakeMesh(Mesh& out);

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Matrix4> _skin;
};

}  // namespace eng
