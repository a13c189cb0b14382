#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

namespace {
struct Calls {
    std::vector<Graphics::MeshCall> list;
    size_t used = 0;  // entries past `used` keep their storage for the next frame
    bool warned = false;
};
Calls& C() {
    static Calls c;
    return c;
}
}  // namespace

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Vector3& position, const Quaternion& rotation,
                        const std::shared_ptr<Material>& material, int layer) {
    DrawMesh(mesh, TRS(position, rotation, Vec3One), material, layer);
}

void Graphics::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& matrix,
                        const std::shared_ptr<Material>& material, int layer) {
    if (!mesh || !material) return;
    Calls& c = C();
    if (c.used >= kMaxCallsPerFrame) {
        if (!c.warned) Log::Warning("Graphics.DrawMesh: more than {} calls in one frame; the rest are dropped",
                                    kMaxCallsPerFrame);
        c.warned = true;
        return;
    }
    if (c.used == c.list.size()) c.list.emplace_back();
    MeshCall& call = c.list[c.used++];
    call.mesh = mesh;
    call.material = material;
    call.matrix = matrix;
    call.layer = layer & 31;
}

std::span<const Graphics::MeshCall> Graphics::FrameCalls() { return {C().list.data(), C().used}; }

void Graphics::EndFrame() {
    Calls& c = C();
    // Let go of the assets now, so a mesh drawn once is not kept alive by the list.
    for (size_t i = 0; i < c.used; ++i) {
        c.list[i].mesh.reset();
        c.list[i].material.reset();
    }
    c.used = 0;
}

}  // namespace eng
