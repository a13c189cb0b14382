/*
 * Turns a click into a choice of what the building creator places. OnCreate looks up the creator
 * and the button, OnEnable hooks the click and gathers the panel buttons, and the click handler
 * passes on mode and template before it moves the frame. The gathered list lets the clicked button
 * clear the other frames without a shared owner; it is kept from enable to disable.
 */
#include "game/building/PropPanelUI.h"

#include "engine/core/World.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/core/render/GetPrefabSprite.h"

void PropPanelUI::Describe(eng::Schema<PropPanelUI>& s) {
    s.Field("_buildingPrefab", &PropPanelUI::_buildingPrefab, "the template this button builds")
        .Field("_typeOfBuilding", &PropPanelUI::_typeOfBuilding, "props or bots")
        .Field("_selectImage", &PropPanelUI::_selectImage, "the selection frame")
        .Field("_imageIco", &PropPanelUI::_imageIco, "the template's icon")
        .Op("SetBuildingCreatorPrefab", &PropPanelUI::SetBuildingCreatorPrefab)
        .Op("Deselect", &PropPanelUI::Deselect);
}

void PropPanelUI::OnCreate() {
    _buildingCreator = BuildingController::CreatorS();
    _button = GetComponent<eng::ui::Button>();
}

void PropPanelUI::OnEnable() {
    // Paired with the Remove in OnDisable, so a button switched off and on again does not answer
    // one click twice.
    if (eng::ui::Button* b = _button.Get()) b->onClick.runtime.Add(this, &PropPanelUI::SetBuildingCreatorPrefab);
    std::vector<PropPanelUI*> all;
    eng::World::Get().FindObjectsOfType(all);
    _allPropButtons.assign(all.begin(), all.end());
    // Each enable starts unframed, so an earlier choice is not shown again when the button comes
    // back.
    SetFrame(false);
}

void PropPanelUI::OnStart() {
    BuildableObject* prefab = _buildingPrefab.Get();
    if (!prefab) return;
    if (eng::ui::Image* ico = _imageIco.Get())
        if (auto sprite = GetPrefabSprite::GetSpriteFromPrefab(&prefab->gameObject())) ico->SetSprite(sprite);
}

void PropPanelUI::OnDisable() {
    if (eng::ui::Button* b = _button.Get()) b->onClick.runtime.Remove(this, &PropPanelUI::SetBuildingCreatorPrefab);
    _allPropButtons.clear();
}

void PropPanelUI::SetBuildingCreatorPrefab() {
    BuildableObject* prefab = _buildingPrefab.Get();
    if (!prefab) return;
    // The hub may have been disabled when this button was made: ask again.
    if (!_buildingCreator) _buildingCreator = BuildingController::CreatorS();
    BuildingCreator* creator = _buildingCreator.Get();
    // Leaves before any frame moves, so the frame never marks a template that the creator did not
    // get.
    if (!creator) return;
    creator->SetBuildMode(_typeOfBuilding);
    creator->SetBuildingPrefab(prefab);
    // Clears the gathered frames first, as this button may be among them; lighting its own frame
    // before the loop could switch it off again.
    for (auto& ref : _allPropButtons)
        if (PropPanelUI* p = ref.Get()) p->SetFrame(false);
    SetFrame(true);
}

void PropPanelUI::Deselect() { SetFrame(false); }

void PropPanelUI::SetFrame(bool shown) {
    if (eng::ui::Image* img = _selectImage.Get()) img->gameObject().SetActive(shown);
}
