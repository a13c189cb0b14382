/*
 * Holds the display steps the loot boxes share and keeps no state of its own. A box shows its item
 * with ApplyIcon; on opening, StartPreview creates the preview and returns its renderer through
 * visual, which the caller hands back to DissolvePreview after its wait. Both animate material
 * values through TweenMaterials. Destroying the preview is left to the caller.
 */
#include "game/progression/LootBoxVisual.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/ItemIconHolder.h"
#include "game/core/render/GetPrefabSprite.h"
#include "game/core/render/ReplaceMaterials.h"

void LootBoxVisual::ApplyIcon(eng::GameObject* item, eng::ui::Image* icon) {
    if (!item || !icon) return;
    const ItemIconHolder* holder = item->GetComponent<ItemIconHolder>();
    std::shared_ptr<eng::Sprite> sprite = holder ? eng::TextureCache::GetSprite(holder->Sprite) : nullptr;
    if (!sprite) sprite = GetPrefabSprite::GetSpriteFromPrefab(item);
    // Set even when null, so a previous item's icon does not stay. The return below keeps the size
    // code from reading a missing sprite.
    icon->SetSprite(sprite);
    if (!sprite) return;
    const eng::Vector4 px = sprite->PixelRect();
    // One unit per 100 pixels: a 256 x 128 sprite gives 2.56 x 1.28.
    if (eng::ui::RectTransform* rt = icon->rectTransform()) rt->SetSizeDelta({px.z * 0.01f, px.w * 0.01f});
    eng::Vector3 p = icon->transform().LocalPosition();
    p.x = holder ? holder->XOffset : 0.0f;
    icon->transform().SetLocalPosition(p);
}

eng::GameObject* LootBoxVisual::StartPreview(eng::GameObject* preview, eng::Transform* holder,
                                             eng::Ref<eng::Renderer>& visual) {
    // Cleared first, so the caller holds no old renderer when no preview is made.
    visual = nullptr;
    if (!preview) return nullptr;
    eng::GameObject* instance = eng::World::Get().Instantiate(preview, holder);
    if (!instance) return nullptr;
    visual = instance->GetComponentInChildren<eng::Renderer>(true);
    instance->SetActive(true);
    eng::Transform& t = instance->transform();
    t.SetLocalPosition(eng::Vec3Zero);
    // The rise ends at 1 s (0.5 delay plus 0.5), the forming at 1.7 s (0.7 plus 1.0) and the spin
    // at 3 s.
    eng::Tweens::LocalMove(&t, {0, 1, 0}, 0.5f).SetEase(eng::Ease::InOutCubic).SetDelay(0.5f);
    eng::Tweens::LocalRotate(&t, {0, 3600, 0}, 3.0f, eng::RotateMode::LocalAxisAdd).SetEase(eng::Ease::OutExpo);
    TweenMaterials(visual.Get(), "_Form", 1.0f, 0.7f, "OutSine");
    return instance;
}

void LootBoxVisual::DissolvePreview(eng::GameObject* instance, eng::Renderer* visual) {
    if (!instance) return;
    // Swapped before the tween, which only reaches the materials present when it is set up.
    if (ReplaceMaterials* swap = instance->GetComponentInChildren<ReplaceMaterials>(true)) swap->Replace();
    TweenMaterials(visual, "_Dissolve", 0.5f, 0.0f, "OutQuad");
}

void LootBoxVisual::TweenMaterials(eng::Renderer* r, const char* property, float duration, float delay, const char* ease) {
    if (!r) return;
    for (const std::shared_ptr<eng::Material>& m : r->GetMaterials()) {
        if (!m || !m->floats.Find(property)) continue;
        std::shared_ptr<eng::Material> mat = m;
        std::string name = property;
        // The start value is read now, not after the delay. The setter holds its own copies of the
        // material pointer and the name, because it runs after this call has returned.
        eng::Tweens::Float(r, m->GetFloat(property), 1.0f, duration,
                           [mat, name](float v) { mat->SetFloat(name, v); })
            .SetDelay(delay)
            .SetEase(ease);
    }
}
