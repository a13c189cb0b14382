#pragma once
// One syringe card: shows the kind's stock and level, and starts its uses: the level button
// (Boost), loading the kind into the syringe gun (SelectAsAGun, which also leaves build mode) and
// injecting it into the player (SelectToSelf).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/arsenal/SyringeManager.h"

class SyringeBoostUI;
class SyringeBoostInverseUI;
class BuildingCreator;

class SelectSyringe : public eng::Component {
    ENG_COMPONENT(SelectSyringe, eng::Component)
public:
    static void Describe(eng::Schema<SelectSyringe>& s);

    // Settings
    std::vector<eng::Ref<SelectSyringe>> _buttons;  // the card group
    eng::Ref<eng::GameObject> _usings;
    eng::Ref<eng::GameObject> _selectionImage;
    SyringeType _syringeType = SyringeType::HealthBoost;
    eng::Ref<eng::ui::Text> _syringeCount;
    eng::Ref<eng::ui::Text> _name;
    eng::Ref<eng::GameObject> _syringeGun;  // the syringe gun's item template
    eng::Ref<SyringeBoostUI> _boostUI;
    eng::Ref<SyringeBoostInverseUI> _boostInverseUI;  // optional

    void Boost();
    void SelectAsAGun();
    void SelectToSelf();
    void SelectUI();
    void Deselect();

    // The card's name line for a kind at a level.
    static std::string NameText(SyringeType type, int level);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void ShowLevel();
    BuildingCreator* Creator();

    eng::Ref<BuildingCreator> _buildingCreator;
    int _shownCount = -1;
    int _shownLevel = 0;
    bool _shownOnce = false;
};
