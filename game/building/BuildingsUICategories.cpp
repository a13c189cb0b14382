/*
 * Keeps a row of tabs in step with CategoryIndex, selecting one by position or by button and
 * deselecting the rest. Empty slots in the list are passed over.
 */
#include "game/building/BuildingsUICategories.h"

#include <algorithm>

void BuildingsUICategories::Describe(eng::Schema<BuildingsUICategories>& s) {
    s.Field("_buttons", &BuildingsUICategories::_buttons, "the tabs, in order")
        .Op("SetCategoryIndex", &BuildingsUICategories::SetCategoryIndex)
        .Op("ApplyCharSetup", &BuildingsUICategories::ApplyCharSetup);
}

void BuildingsUICategories::OnStart() { SetCategoryIndex(0); }

void BuildingsUICategories::SetCategoryIndex(int index) {
    for (auto& b : _buttons)
        if (BuildingsUICategoriesButton* tab = b.Get()) tab->Deselect();
    // Checked after the deselecting, so an index out of range leaves no tab selected and
    // CategoryIndex unchanged.
    if (index < 0 || static_cast<size_t>(index) >= _buttons.size()) return;
    if (BuildingsUICategoriesButton* tab = _buttons[static_cast<size_t>(index)].Get()) tab->Select();
    CategoryIndex = index;
}

void BuildingsUICategories::SetCategory(BuildingsUICategoriesButton* button) {
    // Counts down to 0 without wrapping the unsigned index. If a button is listed twice, the lower
    // position is stored last and stays.
    for (size_t i = _buttons.size(); i-- > 0;) {
        BuildingsUICategoriesButton* tab = _buttons[i].Get();
        if (!tab) continue;
        if (tab == button) {
            tab->Select();
            CategoryIndex = static_cast<int>(i);
        } else {
            tab->Deselect();
        }
    }
}

void BuildingsUICategories::ApplyCharSetup() {
    // Later tabs move down: with slot 1 empty, the tab at 2 is reached as index 1 afterwards.
    std::erase_if(_buttons, [](const eng::Ref<BuildingsUICategoriesButton>& b) { return !b; });
}
