#pragma once
// One button of the quick weapon row: shows its weapon's icon and name, and its press equips that
// weapon again through the player's weapon slot (cancelling a build preview unless the weapon is
// the tool gun).
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class BuildingCreator;

class FastSelectorItem : public eng::Component {
    ENG_COMPONENT(FastSelectorItem, eng::Component)
public:
    static void Describe(eng::Schema<FastSelectorItem>& s);
    static constexpr float kIconScale = 0.65f;

    // Settings
    eng::Ref<eng::GameObject> Weapon;  // a weapon template; set in the scene for slot 0
    bool IsAkimbo = false;
    eng::Ref<eng::ui::Image> _icon;
    eng::Ref<eng::ui::Text> _nameField;
    eng::Ref<eng::ui::RectTransform> _back;
    eng::Ref<eng::GameObject> _selectionFrame;

    // State
    eng::Ref<BuildingCreator> _buildingCreator;

    void ApplyWeapon();
    void SetSelected(bool selected);
    void SetupWeapon(eng::GameObject* weaponTemplate, bool isAkimbo);
    bool Holds(const eng::GameObject* weaponTemplate) const;

protected:
    void OnCreate() override;

private:
    void RefreshIcon();
};
