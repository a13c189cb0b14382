/*
 * Switches the whole object that holds the mark on or off; neither call touches other tabs, so
 * whoever moves the choice must deselect the old tab itself. With no image set both do nothing.
 */
#include "game/building/BuildingsUICategoriesButton.h"

#include "engine/core/GameObject.h"

void BuildingsUICategoriesButton::Describe(eng::Schema<BuildingsUICategoriesButton>& s) {
    s.Field("_selectedImage", &BuildingsUICategoriesButton::_selectedImage, "shown while chosen")
        .Op("Select", &BuildingsUICategoriesButton::Select)
        .Op("Deselect", &BuildingsUICategoriesButton::Deselect);
}

void BuildingsUICategoriesButton::Select() {
    if (eng::ui::Image* i = _selectedImage.Get()) i->gameObject().SetActive(true);
}

void BuildingsUICategoriesButton::Deselect() {
    if (eng::ui::Image* i = _selectedImage.Get()) i->gameObject().SetActive(false);
}
