#pragma once
// Icons of item and prop templates for the selection and build panels. Until the icon renderer
// draws templates through a camera, an icon is a flat side view: every mesh renderer's box, seen
// from the side (forward to the right, up), in its colour, on a tile tinted from the template's
// name. Made once per template and shared.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

class GetPrefabSprite {
public:
    static constexpr int kSize = 128;

    // The template's icon; none for no template.
    static std::shared_ptr<eng::Sprite> GetSpriteFromPrefab(eng::GameObject* prefab);
    // Forgets every made icon (tests, a new world).
    static void ClearCache();
};
