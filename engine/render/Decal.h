#pragma once
// A flat mark (bullet hole, scorch) drawn on the surface in front of it: a quad in the object's
// XY plane, facing back along its forward axis, lifted off the surface by its projection
// distance and a depth bias, so it never flickers. Aim its forward into the surface
// (DecalProjector does).
// Limit: it does not bend over edges or curved surfaces.
#include "engine/render/Renderer.h"

namespace eng {

class Decal : public Renderer {
    ENG_COMPONENT(Decal, Renderer)
public:
    // Settings
    Vector2 size{0.3f, 0.3f};
    float projectionDistance = 0.004f;  // metres in front of the surface
    int maxLive = 64;                   // live copies of one template before the oldest is reused
    Ref<GameObject> projectionTarget;   // when set: drawn only while that object is active
    static void Describe(Schema<Decal>& s);

    RendererKind Kind() const override { return RendererKind::Decal; }
    Bounds WorldBounds() const override;
    // False while a set projection target is gone or inactive.
    bool TargetVisible() const;

protected:
    ShaderKind DefaultShader() const override { return ShaderKind::Unlit; }
    void OnCreate() override;
};

}  // namespace eng
