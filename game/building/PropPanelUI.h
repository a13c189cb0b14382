#pragma once
// One button of the build panel: shows its template's icon; a click selects the template for
// building (and the mode, props or bots) and moves the selection frame to this button.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/building/BuildMode.h"
#include "game/building/BuildableObject.h"

class BuildingCreator;

class PropPanelUI : public eng::Component {
    ENG_COMPONENT(PropPanelUI, eng::Component)
public:
    static void Describe(eng::Schema<PropPanelUI>& s);

    // Settings
    eng::Ref<BuildableObject> _buildingPrefab;  // template
    BuildMode _typeOfBuilding = BuildMode::PROPS;
    eng::Ref<eng::ui::Image> _selectImage;
    eng::Ref<eng::ui::Image> _imageIco;

    void SetBuildingCreatorPrefab();
    void Deselect();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void SetFrame(bool shown);

    eng::Ref<BuildingCreator> _buildingCreator;
    eng::Ref<eng::ui::Button> _button;
    std::vector<eng::Ref<PropPanelUI>> _allPropButtons;
};
