#pragma once
// What both loot boxes show: the item's icon, and the preview that rises out of the box, spins
// ten turns and forms, then dissolves.
#include "engine/core/Component.h"

namespace eng::ui {
class Image;
}
namespace eng {
class Renderer;
}

class LootBoxVisual {
public:
    // The icon of the item's ItemIconHolder, or one made from the template when it has none.
    static void ApplyIcon(eng::GameObject* item, eng::ui::Image* icon);
    // Makes the preview under `holder` and starts its rise, spin and forming; its first renderer
    // goes to `visual`. None without a template.
    static eng::GameObject* StartPreview(eng::GameObject* preview, eng::Transform* holder, eng::Ref<eng::Renderer>& visual);
    // Swaps the preview's materials and dissolves them.
    static void DissolvePreview(eng::GameObject* instance, eng::Renderer* visual);
    // Tweens `property` to 1 on every material of `r` that has it.
    static void TweenMaterials(eng::Renderer* r, const char* property, float duration, float delay, const char* ease);
};
