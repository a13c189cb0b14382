#pragma once
// A flat mark (bullet hole, scorch) drawn on the surface in front of it: a quad in the object's
// XY plane, facing back along its forward axis, pulled towards the camera in depth so it never
// flickers. Aim its forward into the surface. Limit: it does not bend over curved surfaces.
#include "engine/render/Renderer.h"

namespace eng {

class Decal : public Renderer {
    ENG_COMPONENT(Decal, Renderer)
public:
    Vector2 size{0.3f, 0.3f};
    static void Describe(Schema<Decal>& s);

    RendererKind Kind() const override { return RendererKind::Decal; }
    Bounds WorldBounds() const override;

protected:
    ShaderKind DefaultShader() const override { return ShaderKind::Unlit; }
    void OnCreate() override;
};

// Draws a coloured rim around the renderers of its object (and children) while enabled.
class Outline : public Component {
    ENG_COMPONENT(Outline, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    Color outlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    float outlineWidth = 0.03f;  // metres
    static void Describe(Schema<Outline>& s);

    static const std::vector<Outline*>& All();
    // The renderers it rims (refreshed when asked; reuses its buffer).
    const std::vector<Renderer*>& Targets();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Renderer*> _targets;
};

}  // namespace eng
