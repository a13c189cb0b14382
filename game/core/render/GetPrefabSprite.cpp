#include "game/core/render/GetPrefabSprite.h"

std::shared_ptr<eng::Sprite> GetPrefabSprite::GetSpriteFromPrefab(eng::GameObject* prefab) {
    (void)prefab;
    return nullptr;
}
