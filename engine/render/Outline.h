#pragma once
// Draws a coloured rim around a list of renderers (a whole bot, a held prop) while enabled. With
// `includeChildren` the renderers of its own object and children are rimmed too. Targets that are
// destroyed drop out on their own.
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class Outline : public Component {
    ENG_COMPONENT(Outline, Component)
public:
    // Settings
    Color outlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    float outlineWidth = 0.03f;  // metres
    bool includeChildren = true;
    std::vector<Ref<Renderer>> renderers;
    static void Describe(Schema<Outline>& s);

    static const std::vector<Outline*>& All();

    void AddRenderer(Renderer* r);
    void AddRenderers(std::span<Renderer* const> list);
    void RemoveRenderer(Renderer* r);
    // Last first, as they were added.
    void ClearRenderers();
    // Every live renderer it rims this frame (reuses its buffer).
    const std::vector<Renderer*>& Targets();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Renderer*> _targets;
};

}  // namespace eng
