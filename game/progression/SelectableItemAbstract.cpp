/*
 * Shared behaviour of the item buttons, from the template's inventory name to the click and the
 * selection mark. Enabling hooks the click, tints the icon by the item's count and restores the
 * mark; disabling unhooks the click. A click runs the virtual Select, which in this class only
 * tests availability, so a derived class has to do the equipping and call SelectUI itself.
 */
#include "game/progression/SelectableItemAbstract.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/arsenal/ItemIconHolder.h"
#include "game/core/render/GetPrefabSprite.h"
#include "game/progression/Inventory.h"

const eng::Color SelectableItemAbstract::_closedColor{0.18f, 0.18f, 0.18f, 1.0f};

void SelectableItemAbstract::Describe(eng::Schema<SelectableItemAbstract>& s) {
    s.Field("_isDefaultAvailable", &SelectableItemAbstract::_isDefaultAvailable, "the item's count starts at 1")
        .Field("_itemPrefab", &SelectableItemAbstract::_itemPrefab, "the item's template")
        .Field("_imageIco", &SelectableItemAbstract::_imageIco, "the item's icon")
        .Field("_selectionImage", &SelectableItemAbstract::_selectionImage, "this button's selection mark")
        .Field("_buttons", &SelectableItemAbstract::_buttons, "the group whose marks this one clears; empty: the buttons beside it")
        .Op("SelectSubscribe", &SelectableItemAbstract::SelectSubscribe)
        .Op("SelectUI", &SelectableItemAbstract::SelectUI)
        .Op("Deselect", &SelectableItemAbstract::Deselect);
}

std::string SelectableItemAbstract::ItemId() const {
    const eng::GameObject* t = _itemPrefab.Get();
    const AbstractItem* item = t ? t->GetComponent<AbstractItem>() : nullptr;
    // A template that has no AbstractItem gives an empty name too, just like a missing template.
    return item ? item->InventoryName : std::string();
}

void SelectableItemAbstract::OnCreate() { _button = GetComponent<eng::ui::Button>(); }

void SelectableItemAbstract::OnEnable() {
    if (eng::ui::Button* b = _button.Get()) b->onClick.runtime.Add(this, &SelectableItemAbstract::SelectSubscribe);
    const std::string id = ItemId();
    // This class sets the tint only here, so a count that changes while the button is shown
    // reaches the icon at the next enabling.
    if (eng::ui::Image* ico = _imageIco.Get()) ico->color = Inventory::GetItemCountS(id) <= 0 ? _closedColor : eng::Color{1, 1, 1, 1};
    // Without the empty test, a button with no template would match an empty SelectedWeapon and
    // mark itself.
    if (!id.empty() && Inventory::SelectedWeapon == id) SelectUI();
}

void SelectableItemAbstract::OnStart() {
    eng::GameObject* t = _itemPrefab.Get();
    eng::ui::Image* ico = _imageIco.Get();
    // A template with an ItemIconHolder keeps the icon as it is; only the others get a sprite made
    // from the template.
    if (!t || !ico || t->GetComponent<ItemIconHolder>()) return;
    ico->SetSprite(GetPrefabSprite::GetSpriteFromPrefab(t));
}

void SelectableItemAbstract::OnDisable() {
    if (eng::ui::Button* b = _button.Get()) b->onClick.runtime.Remove(this, &SelectableItemAbstract::SelectSubscribe);
}

void SelectableItemAbstract::SelectSubscribe() { Select(); }

bool SelectableItemAbstract::Select() {
    const std::string id = ItemId();
    if (Inventory::IsItemAvailableS(id)) return true;
    AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelectFail, "item", id);
    return false;
}

void SelectableItemAbstract::SelectUI() {
    if (_buttons.empty()) {
        // No group set: the selection buttons beside this one (its row) are its group.
        if (eng::Transform* row = transform().Parent())
            for (eng::Transform* child : row->Children())
                if (auto* o = child->gameObject().GetComponent<SelectableItemAbstract>(); o && o != this) o->Deselect();
    }
    for (const eng::Ref<SelectableItemAbstract>& other : _buttons)
        if (SelectableItemAbstract* o = other.Get()) o->Deselect();
    // The button's own mark comes last because a configured group may list this button too, and
    // its Deselect would otherwise clear the mark again.
    if (eng::ui::Image* mark = _selectionImage.Get()) mark->SetEnabled(true);
}

void SelectableItemAbstract::Deselect() {
    if (eng::ui::Image* mark = _selectionImage.Get()) mark->SetEnabled(false);
}
