/*
 * Runs the box from touch to removal. Interact asks for the ad, whose callback GetReward starts
 * the Reveal routine; that shows the preview, grants the item and hands over to CoolDown or
 * Dissolve. Three flags gate a new opening: _isAvailable is false while cooling down,
 * _rewardInProgress is true during a reveal, and _dissolving stays true once the box is going.
 * ItemId, read from the template, ties the box to the inventory and the unlock list.
 */
#include "game/progression/LootBox.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsInit.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/core/TimersHelper.h"
#include "game/progression/Inventory.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/LootBoxVisual.h"
#include "game/progression/PlayerEquipment.h"

void LootBox::Describe(eng::Schema<LootBox>& s) {
    s.Field("_weapon", &LootBox::_weapon, "the item's template")
        .Field("_preview", &LootBox::_preview, "the 3D preview that rises out of the box")
        .Field("_previewHolder", &LootBox::_previewHolder, "where the preview is placed")
        .Field("_count", &LootBox::_count, "how much the item's count rises per opening")
        .Field("Renderers", &LootBox::Renderers, "the box's renderers, dissolved at the end")
        .Field("_dissolveMaterial", &LootBox::_dissolveMaterial, "the material they dissolve with")
        .Field("_openPlayer", &LootBox::_openPlayer, "feedback of an opening")
        .Field("_closePlayer", &LootBox::_closePlayer, "feedback of the cooldown's end")
        .Field("_nameText", &LootBox::_nameText, "shows the item's name")
        .Field("_icon", &LootBox::_icon, "shows the item's icon")
        .Field("_coolDown", &LootBox::_coolDown, "seconds until it opens again; 0: it dissolves after one opening")
        .Op("Interact", &LootBox::Interact)
        .Op("GetReward", &LootBox::GetReward);
}

// Empty without a template or when the template has no AbstractItem.
std::string LootBox::ItemId() const {
    const eng::GameObject* t = _weapon.Get();
    const AbstractItem* item = t ? t->GetComponent<AbstractItem>() : nullptr;
    return item ? item->InventoryName : std::string();
}

void LootBox::OnStart() {
    if (!_weapon) return;
    // Relies on the unlock list being read in the creation step, before this start. A box hidden
    // here returns before it listens for unlocks.
    if (ItemsUnlocker::CheckItemUnlockedS(ItemId())) {
        gameObject().SetActive(false);
        return;
    }
    Inventory::OnItemUnlocked.Add(this, &LootBox::CheckItemUnlocked);
    ApplyVisual();
}

// The event is static and outlives the box, so the handler is taken out here.
void LootBox::OnDestroy() { Inventory::OnItemUnlocked.Remove(this, &LootBox::CheckItemUnlocked); }

void LootBox::Setup(eng::GameObject* weapon, eng::GameObject* preview, int count) {
    _weapon = weapon;
    _preview = preview;
    _count = count;
    ApplyVisual();
}

void LootBox::ApplyVisual() {
    // Setup and OnStart may both come here, and a preview can be left from an earlier opening, so
    // the old one goes first.
    if (eng::GameObject* old = _previewInstance.Get()) eng::Destroy(old);
    _previewInstance = nullptr;
    _visualPreview = nullptr;
    eng::GameObject* item = _weapon.Get();
    LootBoxVisual::ApplyIcon(item, _icon.Get());
    const AbstractItem* it = item ? item->GetComponent<AbstractItem>() : nullptr;
    if (eng::ui::Text* t = _nameText.Get()) t->text = it ? it->DisplayName : std::string();
}

void LootBox::CheckItemUnlocked(const std::string& id) {
    if (id == ItemId() && !_rewardInProgress) eng::Destroy(&gameObject());
}

void LootBox::Interact() {
    eng::Log::Info("Lootbox try interact");
    // GetReward tests the same flags again, since the box can change between the request and the
    // ad's callback.
    if (!_isAvailable || _rewardInProgress || _dissolving) return;
    eng::Log::Info("Lootbox interact");
    AdsInit::ShowRewardedS([this] { GetReward(); }, this);
}

void LootBox::GetReward() {
    // One reveal at a time: a second grant while revealing or cooling down pays nothing twice.
    if (!_isAvailable || _rewardInProgress || _dissolving) return;
    AnalyticsSender::SendEvent("reward_" + ItemId());
    StartRoutine(Reveal());
}

eng::Routine LootBox::Reveal() {
    _rewardInProgress = true;
    if (eng::FeedbackPlayer* p = _openPlayer.Get()) p->Play();
    if (eng::GameObject* old = _previewInstance.Get()) eng::Destroy(old);
    _previewInstance = LootBoxVisual::StartPreview(_preview.Get(), _previewHolder.Get(), _visualPreview);
    // Leaves time for the spin, the longest preview tween at 3 s, before the preview dissolves.
    co_await TimersHelper::Wait3;
    LootBoxVisual::DissolvePreview(_previewInstance.Get(), _visualPreview.Get());
    const std::string id = ItemId();
    // Raises Inventory::OnItemUnlocked, which comes back to this box's CheckItemUnlocked.
    // _rewardInProgress must still be true here, or the box would destroy itself in the middle of
    // its own reveal.
    Inventory::AddItemUsingS(id, _count);
    // With false, a body implant is not put on by this call.
    PlayerEquipment::Equip(_weapon.Get(), false);
    if (_coolDown != 0) StartRoutine(CoolDown());
    else Dissolve();
    OnOpen.Raise();
    // Cleared last: Dissolve has set _dissolving by now, so a dissolving box has no moment in
    // which it could open again.
    _rewardInProgress = false;
}

eng::Routine LootBox::CoolDown() {
    _isAvailable = false;
    _timer = std::chrono::seconds(_coolDown);
    // Listeners get the time left after each step, not the starting value: 3 s in steps of one
    // second reports 2, 1, 0. A negative _coolDown skips the loop, and the box is available again
    // at once.
    while (_timer.count() > 0) {
        co_await TimersHelper::Wait1;
        _timer -= TimersHelper::_timeOne;
        _onTimerUpdated.Raise(_timer);
    }
    if (eng::FeedbackPlayer* p = _closePlayer.Get()) p->Play();
    _isAvailable = true;
}

void LootBox::Dissolve() {
    _dissolving = true;
    for (const eng::Ref<eng::Renderer>& ref : Renderers) {
        eng::Renderer* r = ref.Get();
        if (!r || !_dissolveMaterial) continue;
        // Must come before the tween: TweenMaterials takes the materials the renderer has at that
        // moment and skips those without _Dissolve.
        r->SetSharedMaterial(_dissolveMaterial);
        LootBoxVisual::TweenMaterials(r, "_Dissolve", kDissolveTime, kDissolveDelay, "InSine");
    }
    // Removed on the clock, not on a tween's end: a box without renderers goes as well.
    eng::Destroy(&gameObject(), kDissolveDelay + kDissolveTime);
}
