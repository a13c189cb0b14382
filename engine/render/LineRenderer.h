#pragma once
// A ribbon through points that always faces the camera: beams, aim markers, tracers. The
// texture runs once along the whole line (u 0 to 1); tile it with the material's scale.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
    ENG_COMPONENT(LineRenderer, Renderer)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;  // scales both widths (a beam thinned while idle)
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    static void Describe(Schema<LineRenderer>& s);

    RendererKind Kind() const override { return RendererKind::Line; }
    Bounds WorldBounds() const override;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(n, 0)), Vec3Zero); }
    void SetPosition(int i, const Vector3& p);
    Vector3 GetPosition(int i) const;
    Vector3 WorldPoint(int i) const;

protected:
    ShaderKind DefaultShader() const override { return ShaderKind::Line; }
};

}  // namespace eng
