#pragma once
// The player's body renderers while a death or hit effect has them on a borrowed material: the
// materials they wore before are kept once and put back at the end, so skins and per-part colours
// survive any number of flashes and deaths. Renderers are the listed ones, or else the mesh
// renderers under a root, leaving out those below a skipped transform (the held weapon).
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

class BodyMaterialSwap {
public:
    void Collect(const std::vector<eng::Ref<eng::Renderer>>& listed, eng::Transform* root, const eng::Transform* skip);
    // Remembers the current materials unless they are already remembered (a swap is on).
    void Save();
    // Every renderer gets `m`; none leaves the materials as they are.
    void Apply(const std::shared_ptr<eng::Material>& m);
    // `m` when set, else what Save remembered; the swap is over either way.
    void Restore(const std::shared_ptr<eng::Material>& m);
    // Tweens "_Dissolve" of every renderer's own current materials.
    void TweenDissolve(float to, float duration, eng::Ease ease);

    bool Swapped() const { return _swapped; }
    size_t Count() const { return _renderers.size(); }

private:
    struct Saved {
        eng::Ref<eng::Renderer> renderer;
        std::vector<std::shared_ptr<eng::Material>> materials;
    };
    std::vector<eng::Ref<eng::Renderer>> _renderers;
    std::vector<eng::Renderer*> _found;  // reused by Collect
    std::vector<Saved> _saved;
    size_t _savedCount = 0;
    bool _swapped = false;
};
