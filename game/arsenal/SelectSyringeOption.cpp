/*
 * Switches the objects of all listed buttons through one helper, so the show and hide operations
 * cannot drift apart.
 */
#include "game/arsenal/SelectSyringeOption.h"

#include "engine/core/GameObject.h"

void SelectSyringeOption::Describe(eng::Schema<SelectSyringeOption>& s) {
    s.Field("_buttons", &SelectSyringeOption::_buttons, "the use buttons")
        .Op("ShowButtons", &SelectSyringeOption::ShowButtons)
        .Op("HideButtons", &SelectSyringeOption::HideButtons);
}

void SelectSyringeOption::ShowButtons() { SetShown(true); }
void SelectSyringeOption::HideButtons() { SetShown(false); }

void SelectSyringeOption::SetShown(bool shown) {
    // Empty references are skipped, and the button's whole object is toggled, not just its ability
    // to be clicked.
    for (auto& b : _buttons)
        if (eng::ui::Button* button = b.Get()) button->gameObject().SetActive(shown);
}
