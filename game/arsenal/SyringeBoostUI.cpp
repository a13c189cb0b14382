/*
 * Lights icons by index below the level: level 2 shows indexes 0 and 1, and 0 or less hides them
 * all.
 */
#include "game/arsenal/SyringeBoostUI.h"

void SyringeBoostUI::Describe(eng::Schema<SyringeBoostUI>& s) {
    s.Field("_lvlIcons", &SyringeBoostUI::_lvlIcons, "level icons, lit from the first");
}

void SyringeBoostUI::SetLevel(int level) {
    for (size_t i = 0; i < _lvlIcons.size(); ++i)
        if (eng::GameObject* o = _lvlIcons[i].Get()) o->SetActive(static_cast<int>(i) < level);
}
