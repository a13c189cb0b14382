#pragma once
// Immediate draws: a mesh with a material at a pose, for the current frame only (the end marker
// of an aim line). The calls are drawn by every camera that sees the layer and forgotten after
// the frame's rendering; nothing is allocated per call once the list has grown to its peak.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh;
class Material;

class Graphics {
public:
    struct MeshCall {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        Matrix4 matrix{1.0f};
        int layer = 0;
    };
    // More calls than this in one frame are dropped (with one warning): a caller that forgot to
    // stop cannot grow the list without end.
    static constexpr size_t kMaxCallsPerFrame = 4096;

    static void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Vector3& position, const Quaternion& rotation,
                         const std::shared_ptr<Material>& material, int layer = 0);
    static void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4& matrix,
                         const std::shared_ptr<Material>& material, int layer = 0);

    static std::span<const MeshCall> FrameCalls();
    // The render step calls this once the frame is drawn (or would have been, headless).
    static void EndFrame();
};

}  // namespace eng
