#pragma once
// Icons of item and prop templates for the selection and build panels.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

class GetPrefabSprite {
public:
    // The template's icon; none for no template.
    static std::shared_ptr<eng::Sprite> GetSpriteFromPrefab(eng::GameObject* prefab);
};
