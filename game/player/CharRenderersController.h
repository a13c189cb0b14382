#pragma once
// Owns the ten renderers of the player's body so implants and skins can hide, replace or add body
// parts. The body here is drawn by plain mesh renderers; a skinned body works the same way. A
// second controller removes itself.
#include <vector>

#include "engine/render/Renderer.h"
#include "game/player/CharRendererElements.h"

class CharRenderersController : public eng::Component {
    ENG_COMPONENT(CharRenderersController, eng::Component)
public:
    static void Describe(eng::Schema<CharRenderersController>& s);

    static constexpr int kCount = static_cast<int>(CharRendererElements::COUNT);
    static inline eng::Ref<CharRenderersController> Instance;

    // Settings
    std::vector<eng::Ref<eng::Renderer>> _baseRenderers;  // one per element

    // State
    std::vector<eng::Ref<eng::Renderer>> _replaceRenderers;
    std::vector<eng::Ref<eng::Renderer>> _additionalRenderers;

    void ReplaceElement(CharRendererElements e, eng::Renderer* r);
    void ResetBaseElement(CharRendererElements e);
    void SetAdditionalRenderer(CharRendererElements e, eng::Renderer* r);
    void RemoveAdditionalRenderer(CharRendererElements e, bool destroyObject);
    void SetRendererEnabled(CharRendererElements e, bool on);
    void SetAllRenderersEnabled(bool on);
    // The base renderer of element 0 when it is skinned, else none.
    eng::SkinnedMeshRenderer* GetSkinnedMesh() const;
    eng::Renderer* Base(CharRendererElements e) const;
    eng::Renderer* Replacement(CharRendererElements e) const;
    eng::Renderer* Additional(CharRendererElements e) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

    // The renderer and every renderer under its object.
    static void SetPartEnabled(eng::Renderer* r, bool on);

private:
    static size_t Index(CharRendererElements e) { return static_cast<size_t>(e); }
    static bool Valid(CharRendererElements e) { return static_cast<int>(e) >= 0 && static_cast<int>(e) < kCount; }
};
