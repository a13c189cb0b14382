/*
 * Picks a locked item on each enable and gives it for good when the box is entered. OnEnable
 * stores ChooseItem's pick in _item, which the icon, the analytics event and the grant all read.
 * GetReward then starts Reveal, which unlocks through ItemsUnlocker and equips. With a cooldown
 * the box reopens with the same _item, because only OnEnable picks again; without one it hides,
 * and the next enable makes a new pick.
 */
#include "game/progression/LootBoxFree.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/core/TimersHelper.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/LootBoxVisual.h"
#include "game/progression/PlayerEquipment.h"

namespace {
std::string IdOf(const eng::GameObject* t) {
    const AbstractItem* item = t ? t->GetComponent<AbstractItem>() : nullptr;
    return item ? item->InventoryName : std::string();
}
// A missing template, or one without an inventory name, counts as not locked and so is never
// offered.
bool Locked(const eng::GameObject* t) {
    const std::string id = IdOf(t);
    return !id.empty() && !ItemsUnlocker::CheckItemUnlockedS(id);
}
}  // namespace

void LootBoxFree::Describe(eng::Schema<LootBoxFree>& s) {
    s.Field("_itemsPool", &LootBoxFree::_itemsPool, "the item templates to choose from")
        .Field("_preview", &LootBoxFree::_preview, "the 3D preview that rises out of the box")
        .Field("_previewHolder", &LootBoxFree::_previewHolder, "where the preview is placed")
        .Field("_count", &LootBoxFree::_count, "the count label; the item is unlocked once")
        .Field("Renderers", &LootBoxFree::Renderers, "the box's renderers")
        .Field("_dissolveMaterial", &LootBoxFree::_dissolveMaterial, "the material they dissolve with")
        .Field("_openPlayer", &LootBoxFree::_openPlayer, "feedback of an opening")
        .Field("_closePlayer", &LootBoxFree::_closePlayer, "feedback of the cooldown's end")
        .Field("_countTextField", &LootBoxFree::_countTextField, "shows x<count> from 2 up")
        .Field("_icon", &LootBoxFree::_icon, "shows the item's icon")
        .Field("_coolDown", &LootBoxFree::_coolDown, "seconds until it opens again; 0: it hides after one opening")
        .Op("Interact", &LootBoxFree::Interact)
        .Op("GetReward", &LootBoxFree::GetReward);
}

std::string LootBoxFree::ItemId() const { return IdOf(_item.Get()); }

// Draws one entry and scans the pool only if that one is not locked. In a pool A, B, C with A
// unlocked, drawing A or B gives B and drawing C gives C.
eng::GameObject* LootBoxFree::ChooseItem() const {
    // An empty pool has no index to draw.
    if (_itemsPool.empty()) return nullptr;
    eng::GameObject* pick = _itemsPool[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_itemsPool.size())))].Get();
    if (Locked(pick)) return pick;
    for (const eng::Ref<eng::GameObject>& t : _itemsPool)
        if (Locked(t.Get())) return t.Get();
    return nullptr;
}

void LootBoxFree::OnEnable() {
    _item = ChooseItem();
    if (!_item) {
        eng::Log::Info("No closed items");
        // The box hides itself from within its own enabling. _item is empty then, so GetReward
        // would refuse as well.
        gameObject().SetActive(false);
        return;
    }
    ApplyVisual();
    if (eng::FeedbackPlayer* p = _openPlayer.Get()) p->Reset();
}

void LootBoxFree::ApplyVisual() {
    if (eng::GameObject* old = _previewInstance.Get()) eng::Destroy(old);
    _previewInstance = nullptr;
    _visualPreview = nullptr;
    LootBoxVisual::ApplyIcon(_item.Get(), _icon.Get());
    if (eng::ui::Text* t = _countTextField.Get()) {
        // A count of 1 or less hides the label; 3 shows "x3".
        t->gameObject().SetActive(_count >= 2);
        if (_count >= 2) t->text = "x" + std::to_string(_count);
    }
}

// No ad stands between the entry and the reward here.
void LootBoxFree::Interact() { GetReward(); }

void LootBoxFree::GetReward() {
    // The trigger fires for every entry: only an available box with an item opens, once.
    if (!_item || !_isAvailable || _rewardInProgress) return;
    AnalyticsSender::SendEvent("bossDrop", "loot", ItemId());
    StartRoutine(Reveal());
}

eng::Routine LootBoxFree::Reveal() {
    _rewardInProgress = true;
    if (eng::FeedbackPlayer* p = _openPlayer.Get()) p->Play();
    if (eng::GameObject* old = _previewInstance.Get()) eng::Destroy(old);
    _previewInstance = LootBoxVisual::StartPreview(_preview.Get(), _previewHolder.Get(), _visualPreview);
    co_await TimersHelper::Wait3;
    LootBoxVisual::DissolvePreview(_previewInstance.Get(), _visualPreview.Get());
    // An id already in the list is not saved twice, so a reopening after a cooldown only raises
    // the unlock event and equips again.
    ItemsUnlocker::UnlockItemByIdS(ItemId());
    // Equips directly, so the item does not depend on a listener of the unlock to be put on. A
    // body implant is left out of this call.
    PlayerEquipment::Equip(_item.Get(), false);
    // Cleared before the box hides, so a later enable does not find it still busy.
    _rewardInProgress = false;
    if (_coolDown != 0) StartRoutine(CoolDown());
    else gameObject().SetActive(false);
    // Without a cooldown the box has already been set inactive when listeners hear this.
    OnOpen.Raise();
}

eng::Routine LootBoxFree::CoolDown() {
    _isAvailable = false;
    _timer = std::chrono::seconds(_coolDown);
    // Each step takes _timeOne off and reports what is left; zero or less ends the wait. Until
    // _isAvailable is set again below, entries are refused.
    while (_timer.count() > 0) {
        co_await TimersHelper::Wait1;
        _timer -= TimersHelper::_timeOne;
        _onTimerUpdated.Raise(_timer);
    }
    if (eng::FeedbackPlayer* p = _closePlayer.Get()) p->Play();
    _isAvailable = true;
}
