#pragma once
// A selection button of one item: equips the item when it is available, else reports the failed
// choice ("ItemSelectFail"). Locked items show a dark icon; the selected one shows its mark and
// clears the marks of its group. Items without an icon of their own get one made from their
// template.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

class SelectableItemAbstract : public eng::Component {
    ENG_COMPONENT(SelectableItemAbstract, eng::Component)
public:
    static void Describe(eng::Schema<SelectableItemAbstract>& s);

    // The icon tint of an item whose count is 0.
    static const eng::Color _closedColor;

    // Settings
    bool _isDefaultAvailable = false;
    eng::Ref<eng::GameObject> _itemPrefab;
    eng::Ref<eng::ui::Image> _imageIco;
    eng::Ref<eng::ui::Image> _selectionImage;
    std::vector<eng::Ref<SelectableItemAbstract>> _buttons;

    // The item's InventoryName; empty without a template.
    std::string ItemId() const;

    virtual void SelectSubscribe();
    // Whether the item was equipped.
    virtual bool Select();
    void SelectUI();
    void Deselect();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    eng::Ref<eng::ui::Button> _button;
};
